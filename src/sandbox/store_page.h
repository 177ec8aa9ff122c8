#pragma once
// Opening a store address, and the application's package identifier that store addresses name.
// Headless: the address is logged and recorded in the events file. Main thread.
#include <string>
#include <string_view>

namespace rf::StorePage {

// The application's package identifier (letters, digits, '_' and '.'), "com.ringfall.game" by default.
std::string PackageIdentifier();
// Replaces it; an identifier with other characters is refused (logged) so it can never change the
// meaning of an address built from it. True when accepted.
bool SetPackageIdentifier(std::string_view identifier);
// Opens url with the platform's handler; an address with spaces or control characters is refused
// (logged). True when handed over.
bool OpenUrl(std::string_view url);
// The last address handed over ("" when none), for tests and tools.
std::string LastOpened();

}  // namespace rf::StorePage
