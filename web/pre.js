// Runs before the program starts: mounts the IndexedDB-backed save folder and reads it back, so the
// store finds last session's file. Where IndexedDB cannot be used (a private window, storage turned
// off) one notice goes to standard error and the game starts with a fresh store kept in memory.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // The start-up split the benchmark reports: the program and its data are in by now.
  (Module['ringfall'] = Module['ringfall'] || {})['preRunMs'] = performance.now();
  FS.mkdir('/save');
  var notice = function(why) {
    err('warning: saved progress is not available in this browser (' + why +
        '); the game goes on and keeps progress until the page closes');
  };
  if (typeof indexedDB === 'undefined') {
    notice('no IndexedDB');
    return;
  }
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('ringfall-saves');
  FS.syncfs(true, function(error) {
    if (error) notice(error.message || error);
    removeRunDependency('ringfall-saves');
  });
});
