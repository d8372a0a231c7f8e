#pragma once

// A sound catalogue in JSON for tests: every SoundType once, each entry overridable.

#include "audio/SoundType.h"
#include "platform/data/EnumNames.h"

#include <map>
#include <string>

namespace audio_test {

// One entry; `extra` is spliced into the object ("\"usePitchRange\": true, ...").
inline std::string Entry(std::string_view type, const std::string& extra = "") {
  return std::string(R"({"soundType": ")") + std::string(type) + R"(", "audioClip": "Click", "soundVolume": 0.5)" +
         (extra.empty() ? "" : ", " + extra) + "}";
}

// The whole file; `overrides` replaces the entries of the named types, `tail` adds entries.
inline std::string Catalogue(const std::map<std::string, std::string>& overrides = {}, const std::string& tail = "",
                             const std::string& head = R"("masterVolume": 0.8)") {
  std::string list;
  for (const auto& [type, name] : platform::EnumNames<Game::Audio::SoundType>::Names) {
    const auto found = overrides.find(std::string(name));
    if (found != overrides.end() && found->second.empty()) continue;  // "" leaves the entry out
    list += (list.empty() ? "" : ", ") + (found != overrides.end() ? found->second : Entry(name));
  }
  if (!tail.empty()) list += ", " + tail;
  return "{" + head + R"(, "sounds": [)" + list + "]}";
}

}  // namespace audio_test
