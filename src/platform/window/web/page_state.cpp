/*
 * Stores named numbers in one object on the page's Module, created by whichever publisher runs
 * first.
 */
#include "platform/window/web/page_state.h"

#include <emscripten.h>

namespace rf::window::web {

namespace {

EM_JS(void, PublishJs, (const char* name, double value), {
  var state = Module['ringfall'] || (Module['ringfall'] = {});
  state[UTF8ToString(name)] = value;
});

// Read in JavaScript, so the stamp compares directly with the page's own performance.now()
// readings.
EM_JS(void, PublishTimeJs, (const char* name), {
  var state = Module['ringfall'] || (Module['ringfall'] = {});
  state[UTF8ToString(name)] = performance.now();
});

}  // namespace

void PublishTime(const char* name) {
  PublishTimeJs(name);
}

void PublishValue(const char* name, double value) {
  PublishJs(name, value);
}

}  // namespace rf::window::web
