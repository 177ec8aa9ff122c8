#pragma once
// Where the program keeps the player's data on desktop systems.
#include <string>

namespace rf {

// $XDG_DATA_HOME/ringfall when that is an absolute path, else $HOME/.local/share/ringfall;
// empty when neither is set (the caller then keeps the store in memory). Not created here.
std::string DefaultDataDir();

// The folder the running program keeps the player's files in (set by the program at start);
// empty while the run keeps nothing on disk. Main thread.
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);

}  // namespace rf
