#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Reads an ISO 8601 date and time: YYYY-MM-DD, optionally followed by T (or a blank) and
// hh:mm[:ss[.fraction]], optionally followed by Z or an offset ±hh:mm. Without an offset the
// time is UTC. Years 1970 to 2200. Returns the instant, or nothing with `problem` set to why
// the text is not such a time.
std::optional<std::chrono::system_clock::time_point> ParseIsoTime(std::string_view text, std::string& problem);

}  // namespace app
