#pragma once
// The social SDK stand-in: initialisation with a completion handler and a handler for the SDK
// covering the game, app activations and app events appended to the events file (source
// "social"). Main thread; handlers are called on the main thread
// (through the main-thread dispatcher).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rf::SocialSdk {

using InitDelegate = std::function<void()>;
using HideDelegate = std::function<void(bool isGameShown)>;

bool IsInitialized();
// Starts initialisation; onInitComplete follows at the next drain. onCoverChanged is kept and called
// whenever the SDK covers (false) or uncovers (true) the game.
void Init(InitDelegate onInitComplete, HideDelegate onCoverChanged);
// Reports an app activation (ignored before initialisation).
void ActivateApp();
// Sends an app event (ignored before initialisation).
void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                 const std::map<std::string, std::string>& parameters);

// Whether later initialisations succeed (true by default; tests and tools).
void SetInitWillSucceed(bool succeed);
// The SDK covers (isGameShown false) or uncovers the game: the hide handler runs at the next drain.
void CoverGame(bool isGameShown);
// Back to the uninitialised state with no handlers (tests, program end).
void Reset();

}  // namespace rf::SocialSdk
