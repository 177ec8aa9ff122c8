/*
 * Each tab handler passes its grid and tab to Open, which activates that grid, deactivates the
 * other two and moves the highlight. Start places only the highlight and leaves the grids'
 * visibility as it was.
 */
#include "skins/skin_choose.h"

namespace {

void MoveTo(rf::RectTransform* selector, const rf::RectTransform* tab) {
  // Only x follows the tab; the selector keeps its own y.
  if (selector && tab) selector->anchoredPosition = {tab->anchoredPosition.x, selector->anchoredPosition.y};
}

}  // namespace

void SkinChoose::Start() {
  MoveTo(selector.get(), ballsTransform.get());
}

void SkinChoose::Open(rf::GameObject* grid, rf::RectTransform* tab) {
  for (rf::GameObject* g : {menuBalls.get(), menuPlatforms.get(), menuBranches.get()})
    if (g) g->SetActive(g == grid);
  MoveTo(selector.get(), tab);
}

void SkinChoose::OpenBalls() {
  Open(menuBalls.get(), ballsTransform.get());
}

void SkinChoose::OpenPlatforms() {
  Open(menuPlatforms.get(), platformsTransform.get());
}

void SkinChoose::OpenBranches() {
  Open(menuBranches.get(), branchesTransform.get());
}
