/*
 * Copies the in-memory files to IndexedDB, one asynchronous sync at a time, with its state kept on
 * Module.
 */
#include "platform/window/web/saves.h"

#include <emscripten.h>

namespace rf::window::web {

namespace {

EM_JS(void, SyncSavesJs, (), {
  var sync =
      Module['ringfallSync'] || (Module['ringfallSync'] = {running : false, again : false, warned : false});
  if (sync.running) {
    // Requests made meanwhile, however many, collapse into one more sync.
    sync.again = true;
    return;
  }
  sync.running = true;
  FS.syncfs(
      false, function(error) {
        // Cleared before the rerun below, which would otherwise find a sync running and only set
        // again.
        sync.running = false;
        if (error && !sync.warned) {
          sync.warned = true;
          err('warning: progress cannot be saved in this browser (' + (error.message || error) +
              '); it is kept until the page closes');
        }
        if (sync.again) {
          sync.again = false;
          _SyncSavesAgain();
        }
      });
});

}  // namespace

void SyncSaves() {
  SyncSavesJs();
}

}  // namespace rf::window::web

// Called back from the page when a sync was asked for while another ran.
extern "C" EMSCRIPTEN_KEEPALIVE void SyncSavesAgain() {
  rf::window::web::SyncSaves();
}
