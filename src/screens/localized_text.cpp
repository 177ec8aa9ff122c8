/*
 * Fills the text widget beside it from the string table, then applies colour, placeholder and
 * case.
 */
#include "screens/localized_text.h"

#include "platform/ui/ui_text.h"
#include "platform/utf8.h"
#include "screens/localization_manager.h"

void LocalizedText::UpdateText() {
  rf::Text* widget = gameObject()->GetComponent<rf::Text>();
  if (!widget) return;
  widget->text = LocalizationManager::Text(textID);
  if (randomColor) widget->color = colorRange.Evaluate(rf::Random::Range(0.0f, 1.0f));
  if (!XXX.empty()) widget->text = ReplaceAll(widget->text, "XXX", XXX);
  // Comes last so that the inserted XXX value is upper-cased too.
  if (capitalized) widget->text = rf::Utf8ToUpper(widget->text);
}
