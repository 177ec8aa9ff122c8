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
// Two columns fit the narrowest canvas the game lays out for (about 628 units wide at 9:21).
constexpr float kTileWidth = 280, kTileHeight = 200, kRowStep = 224, kColumnGap = 24;
// Readable on the tiles and the panel alike: white bold text with a dark rim.
const rf::Color kInk{0.05f, 0.06f, 0.16f, 0.9f};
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
  // Large words get a rim; small ones stay crisp and read on the dark tiles as they are.
  if (fontSize >= 30) {
    t->outlineColor = kInk;
    t->outlineWidth = std::max(2.0f, static_cast<float>(fontSize) * 0.07f);
  }
  return t;
}

rf::Image* Picture(rf::GameObject& go, std::string sprite, rf::Color color, rf::ImageType type) {
  auto* image = go.AddComponent<rf::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->type = type;
  return image;
}

// A band across the whole width of the screen, at the top or the bottom edge.
rf::RectTransform* Band(rf::GameObject& go, float anchorY, float height) {
  auto* r = go.AddComponent<rf::RectTransform>();
  r->anchorMin = {0, anchorY};
  r->anchorMax = {1, anchorY};
  r->pivot = {0.5f, anchorY};
  r->sizeDelta = {0, height};
  return r;
}

// A task's button: its own image, child 0 the number's badge, child 1 the number, then the
// task's description.
rf::GameObject* TaskButton(rf::GameObject& content, int id, const TaskDescr& task) {
  rf::GameObject* go = content.CreateChild("task" + std::to_string(id));
  const float x = (static_cast<float>(id % kColumns) - 0.5f * (kColumns - 1)) * (kTileWidth + kColumnGap);
  const float y = -(kRowStep * 0.5f + kRowStep * static_cast<float>(id / kColumns));
  Rect(*go, {0.5f, 1}, {x, y}, {kTileWidth, kTileHeight});
  Picture(*go, "slot", kTile, rf::ImageType::Sliced);
  rf::GameObject* badge = go->CreateChild("badge");
  Rect(*badge, {0.5f, 0.5f}, {0, 38}, {96, 96});
  Picture(*badge, "badge", kBadge, rf::ImageType::Simple);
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

// The list, its header and footer, made when the page first shows.
void BuildListContent(rf::GameObject& screen, ChallengeUI* list) {
  rf::Ref<ChallengeUI> listRef(list);

  // The page's frame (when it has one) fills the room between the header and the footer, so the
  // list sits on it at every screen width; the page's own title gives way to the list's.
  rf::GameObject* pageClose = nullptr;
  for (rf::Transform* child : screen.transform.children()) {
    rf::GameObject* part = child->gameObject();
    if (part->name == "ribbon") part->SetActive(false);
    if (part->name == "backButton") pageClose = part;
    if (auto* frame = part->name == "frame" ? part->GetComponent<rf::RectTransform>() : nullptr) {
      frame->anchorMin = {0, 0};
      frame->anchorMax = {1, 1};
      frame->pivot = {0.5f, 0.5f};
      frame->SetOffsetMin({12, kFooter - 24});
      frame->SetOffsetMax({-12, -(kHeader - 24)});
    }
  }
  // The viewport takes the list's own presses; the content scrolls inside it.
  const float viewportHeight = 1280 - kHeader - kFooter;
  rf::GameObject* viewport = screen.CreateChild("list");
  // Under the header on every screen shape (a taller one has room to spare below the list).
  auto* viewportRect = Band(*viewport, 1, viewportHeight);
  viewportRect->anchoredPosition = {0, -kHeader};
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
  list->skinHolder =
      Rect(*content, {0.5f, 1}, {0, 0}, {kColumns * (kTileWidth + kColumnGap), height}, {0.5f, 1});
  for (int i = 0; i < count; ++i)
    list->skins.emplace_back(TaskButton(*content, i, tasks->taskList[static_cast<size_t>(i)]));
  list->minScroll = 0;
  list->maxScroll = std::max(0.0f, height - viewportHeight);

  // Header and footer bands, drawn over the content that scrolls out of the viewport.
  rf::GameObject* header = screen.CreateChild("header");
  Band(*header, 1, kHeader);
  header->AddComponent<rf::Image>()->color = kPanel;
  // The title on a ribbon, as on the other pages.
  rf::GameObject* ribbon = header->CreateChild("ribbon");
  Rect(*ribbon, {0.5f, 0.5f}, {40, -10}, {420, 104});  // clear of the page's close control at the left
  Picture(*ribbon, "button_pill", {0.47f, 0.3f, 0.86f, 1}, rf::ImageType::Sliced);
  Words(*ribbon, "title", {0, 4}, {390, 96}, LocalizationManager::Text("CHALLENGES"), 44);
  rf::GameObject* footer = screen.CreateChild("footer");
  Band(*footer, 0, kFooter);
  footer->AddComponent<rf::Image>()->color = kPanel;
  // The close control sits in the footer, above the banner's strip.
  rf::GameObject* close = footer->CreateChild("closeChallenges");
  Rect(*close, {0.5f, 0.5f}, {0, 55}, {280, 96});
  Picture(*close, "button_pill", {0.86f, 0.22f, 0.3f, 1}, rf::ImageType::Sliced);
  Words(*close, "label", {0, 4}, {260, 84}, LocalizationManager::Text("BACK"), 34);
  // The page's own close control comes after the header, so it is drawn over it (re-parenting
  // appends it to the page's children again).
  if (pageClose) {
    pageClose->transform.SetParent(&header->transform, false);
    pageClose->transform.SetParent(&screen.transform, false);
  }
  close->AddComponent<rf::Button>()->onClick.AddListener([] {
    if (UI* ui = UI::Instance()) {
      if (ui->click) ui->click->Play();
      ui->CloseChallenges();
    }
  });
}

}  // namespace

void BuildChallengeList(rf::GameObject& screen) {
  rf::Ref<ChallengeUI> list(screen.AddComponent<ChallengeUI>());
  screen.AddComponent<rf::Image>()->color = {kPanel.r, kPanel.g, kPanel.b, 0.97f};
  // Few runs open the list: its tiles are made when the page first shows.
  RF_ASSERT(screen.world() != nullptr, "the challenge list is built into a running world");
  screen.world()->BuildOnFirstActive(&screen, [list](rf::GameObject& page) {
    if (list) BuildListContent(page, list.get());
  });
}
