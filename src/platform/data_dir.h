#pragma once
// Where the program keeps the player's data on desktop systems.
#include <string>

namespace rf {

// $XDG_DATA_HOME/ringfall when that is an absolute path, else $HOME/.local/share/ringfall;
// empty when neither is set (the caller then keeps the store in memory). Not created here.
std::string DefaultDataDir();

}  // namespace rf
