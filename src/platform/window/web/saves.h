#pragma once
// Saved files in the browser: the data directory is an IndexedDB-backed folder ("/save", mounted
// and read back by the page's start-up script before the program starts). Writes land in memory
// first; SyncSaves copies them to IndexedDB.
namespace rf::window::web {

// The folder that persists across page loads.
inline constexpr const char* kSaveDir = "/save";

// Starts copying the saved folder to IndexedDB; a sync asked for while one runs follows it. A
// failure (full quota, a private window without IndexedDB) prints one notice on standard error and
// the game goes on with what is in memory. Main thread.
void SyncSaves();

}  // namespace rf::window::web
