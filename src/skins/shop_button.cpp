/*
 * Runs a shop slot from locked to applied. Start finds the progress bar and price block among the
 * slot's children and fills them; Update then keeps overlay, price and selection marker in step
 * with the challenge and skin managers, except in the GAME_ACHIV_SKINS variant, where it returns
 * at once. A tap goes through Clicked, which applies an open slot's skin or shows the dialog with
 * the lock's description and count. BuySkin takes the coins, records the lock as done and applies
 * last, because ApplySkin refuses a locked slot.
 */
#include "skins/shop_button.h"

#include "challenges/challenge_manager.h"
#include "core/mc.h"
#include "platform/ui/ui_text.h"
#include "screens/localization_manager.h"
#include "screens/pop_up.h"
#include "screens/ui.h"
#include "skins/skin_achievement_manager.h"
#include "skins/skin_manager.h"
#include "state/saved_keys.h"

namespace {

// Falls back to GAME_NORMAL while there is no ball, so the variant branches below need no null
// checks.
GameType Variant() {
  mc* ball = mc::Instance();
  return ball ? ball->gameId : GAME_NORMAL;
}

// Null for a number outside the catalogue, which covers the -1 of a slot without a lock. The
// pointer leads into the manager's own list, so use it at once rather than keep it.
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

// The skin condition that holds the lock instead of the catalogue: in the new-conditions variant,
// challenges 3 to 10 are answered by conditions 4 to 11. 0 for none.
int Condition(int lockChallenge) {
  return Variant() == GAME_NEW_SKIN_CONDITIONS && lockChallenge >= 3 && lockChallenge <= 10
             ? lockChallenge + 1
             : 0;
}

void Show(rf::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void ShopButton::Start() {
  rf::Transform& t = transform();
  // The default slot has no lock, so its bar and price block stay null; Show accepts null for that
  // reason.
  if (iD > 0) {
    if (t.ChildCount() > 4) {
      progressionBar = t.GetChild(4)->gameObject();
      rf::Transform& bar = progressionBar->transform;
      progressionBarImage = bar.ChildCount() > 0 ? bar.GetChild(0)->gameObject()->GetComponent<rf::Image>()
                                                 : progressionBar->GetComponent<rf::Image>();
    }
    if (t.ChildCount() > 5) priceBlock = t.GetChild(5)->gameObject();
    const ChallengeManager::ChallengeTask* entry = Entry(lockChallenge);
    const int counter = Counter(lockChallenge);
    // The bar appears just while the count is short of its target: 3 of 10 fills it to 0.3. This
    // test reads the catalogue counter even when the fill then comes from a skin condition.
    if (!IsUnblocked() && entry && counter < entry->value && progressionBarImage) {
      float fill = entry->value > 0 ? static_cast<float>(counter) / static_cast<float>(entry->value) : 0.0f;
      if (Variant() == GAME_NEW_SKIN_CONDITIONS && lockChallenge > 2) {
        // Progress of the condition behind the lock; 0 past the conditions.
        SkinAchievementManager* conditions = SkinAchievementManager::instance.get();
        fill = conditions ? conditions->GetProgressValue(lockChallenge + 1) : 0.0f;
      }
      progressionBarImage->SetFillAmount(fill);
      Show(progressionBar.get(), true);
    }
  }
  isNewSkinMenu = Variant() == GAME_ACHIV_SKINS;
  isWofTest = true;
  // Update does nothing in this variant, so the overlay gets its state here and later in BuySkin.
  if (isNewSkinMenu && overlay) Show(overlay->gameObject(), !IsUnblocked());
  // The price text is written here once; Update shows and hides the block but leaves its text
  // alone.
  if (overlay && overlay->gameObject()->activeInHierarchy() && priceBlock) {
    rf::Transform& block = priceBlock->transform;
    if (block.ChildCount() > 0)
      if (auto* text = block.GetChild(0)->gameObject()->GetComponent<rf::Text>())
        text->text = std::to_string(price);
    Show(priceBlock.get(), true);
  }
}

// Platform is tested before column, as in ApplySkin. Without a skin manager the answer is 0, the
// default skin's number.
int ShopButton::AppliedSkin() const {
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return 0;
  return isPlatform ? skins->currentSkinPlatform : isColumn ? skins->currentSkinColumn : skins->currentSkin;
}

void ShopButton::Update() {
  if (isNewSkinMenu) return;
  if (overlay) Show(overlay->gameObject(), !IsUnblocked());
  // The price follows the overlay's own flag, set one line earlier, so both appear and vanish in
  // the same frame.
  if (priceBlock) Show(priceBlock.get(), overlay && overlay->gameObject()->activeSelf());
  // The slots of a grid share one marker, and the slot whose number is applied claims it. The
  // parent test stops it from being attached again each frame.
  if (selectBg && AppliedSkin() == iD && selectBg->transform.parent() != &transform()) {
    // The marker rides on the applied slot, last among its children so child 4 and 5 keep their places.
    selectBg->transform.SetParent(&transform(), false);
    if (auto* rect = selectBg->GetComponent<rf::RectTransform>()) rect->anchoredPosition = {0, 0};
  }
}

// With no challenge manager a slot that has a lock counts as locked, while the default slot and
// one with a negative lock stay open.
bool ShopButton::IsUnblocked() const {
  if (iD == 0 || lockChallenge < 0) return true;
  ChallengeManager* c = ChallengeManager::GetInstance();
  return c && c->isChallengeDone(lockChallenge);
}

// The store key and the setter are chosen by the same kind tests, so a new kind must be added to
// both. The stored number is compared before the setter runs, while it still holds the earlier
// choice.
void ShopButton::ApplySkin() {
  if (!IsUnblocked()) return;
  SkinManager* skins = SkinManager::Instance();
  if (!skins) return;
  const std::string_view key = isPlatform ? Keys::currentSkinPlatform
                               : isColumn ? Keys::currentSkinColumn
                                          : Keys::currentSkin;
  // Counted when the kept skin changes: re-applying it, or reverting a preview, is no new choice.
  if (rf::Store::GetInt(key, 0) != iD) ++applications;
  if (isPlatform)
    skins->SetSkinPlatform(iD);
  else if (isColumn)
    skins->SetSkinColumn(iD);
  else
    skins->SetSkin(iD);
}

// There is no lock test, unlike in ApplySkin, so a locked skin can be tried on too.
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
    // A condition takes precedence over the catalogue entry, so the dialog describes what really
    // holds the lock. Where neither exists, both texts stay empty and the dialog still opens with
    // the price.
    if (const int condition = Condition(lockChallenge)) {
      SkinAchievementManager* conditions = SkinAchievementManager::instance.get();
      description = conditions ? conditions->GetDescription(condition).value_or("") : "";
      counter = conditions ? conditions->GetCounterString(condition).value_or("") : "";
    } else if (const ChallengeManager::ChallengeTask* entry = Entry(lockChallenge)) {
      description = GetDescription();
      counter = std::to_string(Counter(lockChallenge)) + "/" + std::to_string(entry->value);
    }
    UI* ui = UI::Instance();
    if (ui && ui->popUp) ui->popUp->ShowPopUp(this, description, counter, -1, -1, price);
    return;
  }
  ApplySkin();
}

// Callers must have compared the price with the balance already: the coins are taken here without
// a test.
void ShopButton::BuySkin() {
  // The purchase is kept as the lock's challenge done: without that entry nothing could be kept,
  // so no coins are taken.
  if (iD > 0 && !Condition(lockChallenge) && !Entry(lockChallenge)) {
    rf::Debug::LogError("Shop slot " + std::to_string(iD) + " has no challenge " +
                        std::to_string(lockChallenge) + " to keep the purchase in; nothing is bought");
    return;
  }
  ++purchases;
  if (mc* ball = mc::Instance()) ball->AddMoney(-price);
  if (ChallengeManager* c = ChallengeManager::GetInstance(); c && lockChallenge >= 0)
    c->SetChallengeStatus(lockChallenge, true);
  // Where a skin condition holds the lock, the purchase completes the condition too: otherwise
  // the coins would be spent and the slot stay locked.
  if (const int condition = Condition(lockChallenge))
    if (SkinAchievementManager* conditions = SkinAchievementManager::instance.get())
      conditions->SetChallengeStatus(condition, true);
  // Hidden directly rather than left to Update, which skips this work in the GAME_ACHIV_SKINS
  // variant.
  if (overlay) Show(overlay->gameObject(), false);
  if (progressionBar) Show(progressionBar.get(), false);
  Show(priceBlock.get(), false);
  ApplySkin();
}

// The target value is handed to the string table along with the text's key, so the wording can
// include the number.
std::string ShopButton::GetDescription() const {
  if (const int condition = Condition(lockChallenge)) {
    SkinAchievementManager* conditions = SkinAchievementManager::instance.get();
    return conditions ? conditions->GetDescription(condition).value_or("") : "";
  }
  const ChallengeManager::ChallengeTask* entry = Entry(lockChallenge);
  if (!entry) return "";
  LocalizationManager* strings = LocalizationManager::GetInstance();
  return strings ? strings->GetString(entry->description, std::to_string(entry->value))
                 : LocalizationManager::kNotFound;
}

// A count of 3 towards 10 reads "3 / 10" here, while Clicked builds its own form without spaces. A
// lock outside the catalogue gives an empty string.
std::string ShopButton::GetStats() const {
  const ChallengeManager::ChallengeTask* entry = Entry(lockChallenge);
  if (!entry) return "";
  return std::to_string(Counter(lockChallenge)) + " / " + std::to_string(entry->value);
}
