#pragma once
// The events file of the data directory: one JSON object per line, appended by the stand-ins of
// the publisher service and the analytics and social SDKs. Any thread.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rf::EventsFile {

// Sets the file that events go to; an empty path turns writing off (the default).
void SetPath(std::string path);
const std::string& Path();
// Appends {"source": source, "event": name, ...fields} as one line.
// A write failure is logged once and the event dropped: events never stop the game.
void Append(std::string_view source, std::string_view name,
            const nlohmann::json& fields = nlohmann::json::object());

}  // namespace rf::EventsFile
