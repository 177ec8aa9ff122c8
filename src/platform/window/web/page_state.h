#pragma once
// Figures the game shows to the page's own scripts (tests, tools): Module.ringfall.<name> in
// JavaScript, updated every frame.
namespace rf::window::web {

// Sets Module.ringfall[name] = value. name: a static string. Main thread.
void PublishValue(const char* name, double value);
// Sets Module.ringfall[name] to the page's clock now (performance.now(): ms since the navigation
// started). Main thread.
void PublishTime(const char* name);

}  // namespace rf::window::web
