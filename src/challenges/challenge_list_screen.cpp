#include "challenges/challenge_list_screen.h"

#include <algorithm>
#include <string>

#include "challenges/challenge_ui.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "screens/localization_manager.h"
#include "screens/task_manager.h"
#include "screens/ui.h"

namespace {

const rf::Color kPanel{0.07f, 0.09f, 0.18f, 1};
const rf::Color kTile{0.18f, 0.27f, 0.52f, 1};
const rf::Color kBadge{0.33f, 0.52f, 0.95f, 1};
constexpr float kHeader = 200, kFooter = 220;
constexpr float kTileWidth = 300, kTileHeight = 200, kRowStep = 230;
constexpr int kColumns = 2;

rf::RectTransform* Rect(rf::GameObject& go, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                        glm::vec2 pivot = {0.5f, 0.5f}) {
  auto* r = go.AddComponent<rf::RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

rf::Text* Words(rf::GameObject& parent, std::string name, glm::vec2 pos, glm::vec2 size, std::string text,
                int fontSize, rf::TextAnchor alignment = rf::TextAnchor::MiddleCenter) {
  rf::GameObject* go = parent.CreateChild(std::move(name));
  Rect(*go, {0.5f, 0.5f}, pos, size);
  auto* t = go->AddComponent<rf::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->fontStyle = rf::FontStyle::Bold;
  t->color = rf::Colors::white;
  t->alignment = alignment;
  t->raycastTarget = false;
  return t;
}

// A task's button: its own image, child 0 the number's badge, child 1 the number, then the
// task's description.
rf::GameObject* TaskButton(rf::GameObject& content, int id, const TaskDescr& task) {
  rf::GameObject* go = content.CreateChild("task" + std::to_string(id));
  const float x = (static_cast<float>(id % kColumns) - 0.5f * (kColumns - 1)) * (kTileWidth + 30);
  const float y = -(kRowStep * 0.5f + kRowStep * static_cast<float>(id / kColumns));
  Rect(*go, {0.5f, 1}, {x, y}, {kTileWidth, kTileHeight});
  go->AddComponent<rf::Image>()->color = kTile;
  rf::GameObject* badge = go->CreateChild("badge");
  Rect(*badge, {0.5f, 0.5f}, {0, 38}, {96, 96});
  badge->AddComponent<rf::Image>()->color = kBadge;
  Words(*go, "number", {0, 38}, {96, 96}, std::to_string(id + 1), 56);
  std::string description = LocalizationManager::Text(task.description);
  description = ReplaceAll(description, "XXX", std::to_string(task.value));
  Words(*go, "description", {0, -52}, {kTileWidth - 24, 76}, description, 20);
  auto* button = go->AddComponent<ChallengeButton>();
  button->btnId = id;
  button->startScale = go->transform.localScale;
  rf::Ref<ChallengeButton> self(button);
  auto* events = go->AddComponent<rf::PointerEvents>();
  events->onPointerDown = [self] {
    if (self) self->OnPointerDown();
  };
  events->onPointerUp = [self] {
    if (self) self->OnPointerUp();
  };
  events->onPointerExit = [self] {
    if (self) self->OnPointerExit();
  };
  return go;
}

}  // namespace

void BuildChallengeList(rf::GameObject& screen) {
  auto* list = screen.AddComponent<ChallengeUI>();
  rf::Ref<ChallengeUI> listRef(list);
  screen.AddComponent<rf::Image>()->color = {kPanel.r, kPanel.g, kPanel.b, 0.97f};

  // The viewport takes the list's own presses; the content scrolls inside it.
  const float viewportHeight = 1280 - kHeader - kFooter;
  rf::GameObject* viewport = screen.CreateChild("list");
  Rect(*viewport, {0.5f, 0.5f}, {0, (kFooter - kHeader) * 0.5f}, {720, viewportHeight});
  auto* events = viewport->AddComponent<rf::PointerEvents>();
  events->onPointerDown = [listRef] {
    if (listRef) listRef->OnPointerDown();
  };
  events->onPointerUp = [listRef] {
    if (listRef) listRef->OnPointerUp();
  };
  rf::GameObject* content = viewport->CreateChild("skinHolder");
  TaskManager* tasks = TaskManager::GetInstance();
  const int count = tasks ? static_cast<int>(tasks->taskList.size()) : 0;
  const int rows = (count + kColumns - 1) / kColumns;
  const float height = kRowStep * static_cast<float>(rows) + 40;
  list->skinHolder = Rect(*content, {0.5f, 1}, {0, 0}, {720, height}, {0.5f, 1});
  for (int i = 0; i < count; ++i)
    list->skins.emplace_back(TaskButton(*content, i, tasks->taskList[static_cast<size_t>(i)]));
  list->minScroll = 0;
  list->maxScroll = std::max(0.0f, height - viewportHeight);

  // Header and footer bands, drawn over the content that scrolls out of the viewport.
  rf::GameObject* header = screen.CreateChild("header");
  Rect(*header, {0.5f, 1}, {0, 0}, {720, kHeader}, {0.5f, 1});
  header->AddComponent<rf::Image>()->color = kPanel;
  Words(*header, "title", {0, -10}, {680, 100}, LocalizationManager::Text("CHALLENGES"), 46);
  rf::GameObject* footer = screen.CreateChild("footer");
  Rect(*footer, {0.5f, 0}, {0, 0}, {720, kFooter}, {0.5f, 0});
  footer->AddComponent<rf::Image>()->color = kPanel;
  // The close control sits in the footer, above the banner's strip.
  rf::GameObject* close = footer->CreateChild("closeChallenges");
  Rect(*close, {0.5f, 0.5f}, {0, 55}, {260, 84});
  close->AddComponent<rf::Image>()->color = {0.8f, 0.3f, 0.3f, 1};
  Words(*close, "label", {0, 0}, {260, 84}, LocalizationManager::Text("BACK"), 32);
  close->AddComponent<rf::Button>()->onClick.AddListener([] {
    if (UI* ui = UI::Instance()) {
      if (ui->click) ui->click->Play();
      ui->CloseChallenges();
    }
  });
}
