#pragma once
// Puts a string-table text into the text widget on the same object, each time it is enabled
// (every scene load and every time its screen is shown again).
#include <string>

#include "platform/engine.h"
#include "platform/gradient.h"

class LocalizedText : public rf::Component {
  RF_COMPONENT(LocalizedText)

  std::string textID;        // the key to show
  std::string XXX;           // replaces "XXX" in the text; empty: none
  bool capitalized = false;  // show in upper case
  bool randomColor = false;  // colour the widget from colorRange at a random point
  rf::Gradient colorRange;

  void OnEnable() override { UpdateText(); }
  // Rewrites the widget's text (and colour) from the table.
  void UpdateText();
};
