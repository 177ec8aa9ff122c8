#include "skins/shop_button.h"

#include "challenges/challenge_manager.h"
#include "core/mc.h"
#include "platform/ui/ui_text.h"
#include "screens/localization_manager.h"
#include "screens/pop_up.h"
#include "screens/ui.h"
#include "skins/skin_achievement_manager.h"
#include "skins/skin_manager.h"

namespace {

GameType Variant() {
  mc* ball = mc::Instance();
  return ball ? ball->gameId : GAME_NORMAL;
}

const ChallengeManager::ChallengeTask* Entry(int i) {
  ChallengeManager* c = ChallengeManager::GetInstance();
  return c && i >= 0 && i < static_cast<int>(c->tasks.size()) ? &c->tasks[static_cast<size_t>(i)] : nullptr;
}

int Counter(int i) {
  ChallengeManager* c = ChallengeManager::GetInstance();
  return c && i >= 0 && i < static_cast<int>(c->challengeCounter.size())
             ? c->challengeCounter[static_cast<size_t>(i)]
             : 0;
}

bool ConditionSlot(int iD) {
  return Variant() == GAME_NEW_SKIN_CONDITIONS && iD >= 4 && iD <= 11;
}

void Show(rf::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void ShopButton::Start() {
  rf::Transform& t = transform();
  if (iD > 0) {
    if (t.ChildCount() > 4) progressionBarImage = t.GetChild(4)->gameObject()->GetComponent<rf::Image>();
    if (t.ChildCount() > 5) priceBlock = t.GetChild(5)->gameObject();
    const ChallengeManager::ChallengeTask* entry = Entry(iD - 1);
    const int counter = Counter(iD - 1);
    if (!IsUnblocked() && entry && counter < entry->value && progressionBarImage) {
      float fill = entry->value > 0 ? static_cast<float>(counter) / static_cast<float>(entry->value) : 0.0f;
      if (Variant() == GAME_NEW_SKIN_CONDITIONS && iD > 3) {
        SkinAchievementManager* conditions = SkinAchievementManager::instance.get();
        fill = conditions ? conditions->GetProgressValue(iD) : 0.0f;
      }
      progressionBarImage->SetFillAmount(fill);
      Show(progressionBarImage->gameObject(), true);
    }
  }
  isNewSkinMenu = Variant() == GAME_ACHIV_SKINS;
  isWofTest = true;
  if (isNewSkinMenu && overlay) Show(overlay->gameObject(), !IsUnblocked());
  if (overlay && overlay->gameObject()->activeInHierarchy() && priceBlock) {
    rf::Transform& block = priceBlock->transform;
    if (block.ChildCount() > 0)
      if (auto* text = block.GetChild(0)->gameObject()->GetComponent<rf::Text>())
        text->text = std::to_string(price);
    Show(priceBlock.get(), true);
  }
}

int ShopButton::AppliedSkin() const {
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return 0;
  return isPlatform ? skins->currentSkinPlatform : isColumn ? skins->currentSkinColumn : skins->currentSkin;
}

void ShopButton::Update() {
  if (isNewSkinMenu) return;
  if (overlay) Show(overlay->gameObject(), !IsUnblocked());
  if (priceBlock) Show(priceBlock.get(), overlay && overlay->gameObject()->activeSelf());
  if (selectBg && AppliedSkin() == iD && selectBg->transform.parent() != &transform()) {
    // The marker rides on the applied slot, last among its children so child 4 and 5 keep their places.
    selectBg->transform.SetParent(&transform(), false);
    if (auto* rect = selectBg->GetComponent<rf::RectTransform>()) rect->anchoredPosition = {0, 0};
  }
}

bool ShopButton::IsUnblocked() const {
  if (iD == 0) return true;
  ChallengeManager* c = ChallengeManager::GetInstance();
  return c && c->isChallengeDone(iD - 1);
}

void ShopButton::ApplySkin() {
  if (!IsUnblocked()) return;
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return;
  if (isPlatform)
    skins->SetSkinPlatform(iD);
  else if (isColumn)
    skins->SetSkinColumn(iD);
  else
    skins->SetSkin(iD);
  ++applications;
}

void ShopButton::PreviewSkin() {
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return;
  if (isPlatform)
    skins->PreviewSplash(iD);
  else
    skins->PreviewSkin(iD);
}

void ShopButton::Clicked() {
  if (!interactable) return;
  if (!IsUnblocked()) {
    std::string description, counter;
    if (ConditionSlot(iD)) {
      SkinAchievementManager* conditions = SkinAchievementManager::instance.get();
      description = conditions ? conditions->GetDescription(iD).value_or("") : "";
      counter = conditions ? conditions->GetCounterString(iD).value_or("") : "";
    } else if (const ChallengeManager::ChallengeTask* entry = Entry(iD - 1)) {
      description = GetDescription();
      counter = std::to_string(Counter(iD - 1)) + "/" + std::to_string(entry->value);
    }
    UI* ui = UI::Instance();
    if (ui && ui->popUp) ui->popUp->ShowPopUp(this, description, counter, -1, -1, price);
    return;
  }
  ApplySkin();
}

void ShopButton::BuySkin() {
  // The purchase is kept as the lock's challenge done: without that entry nothing could be kept,
  // so no coins are taken.
  if (iD > 0 && !ConditionSlot(iD) && !Entry(iD - 1)) {
    rf::Debug::LogError("Shop slot " + std::to_string(iD) + " has no challenge " + std::to_string(iD - 1) +
                        " to keep the purchase in; nothing is bought");
    return;
  }
  ++purchases;
  if (mc* ball = mc::Instance()) ball->AddMoney(-price);
  if (ChallengeManager* c = ChallengeManager::GetInstance()) c->SetChallengeStatus(iD - 1, true);
  // Where a skin condition holds the lock, the purchase completes the condition too: otherwise
  // the coins would be spent and the slot stay locked.
  if (ConditionSlot(iD))
    if (SkinAchievementManager* conditions = SkinAchievementManager::instance.get())
      conditions->SetChallengeStatus(iD, true);
  if (overlay) Show(overlay->gameObject(), false);
  if (progressionBarImage) Show(progressionBarImage->gameObject(), false);
  Show(priceBlock.get(), false);
  ApplySkin();
}

std::string ShopButton::GetDescription() const {
  if (ConditionSlot(iD)) {
    SkinAchievementManager* conditions = SkinAchievementManager::instance.get();
    return conditions ? conditions->GetDescription(iD).value_or("") : "";
  }
  const ChallengeManager::ChallengeTask* entry = Entry(iD - 1);
  if (!entry) return "";
  LocalizationManager* strings = LocalizationManager::GetInstance();
  return strings ? strings->GetString(entry->description, std::to_string(entry->value))
                 : LocalizationManager::kNotFound;
}

std::string ShopButton::GetStats() const {
  const ChallengeManager::ChallengeTask* entry = Entry(iD - 1);
  if (!entry) return "";
  return std::to_string(Counter(iD - 1)) + " / " + std::to_string(entry->value);
}
