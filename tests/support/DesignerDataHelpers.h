#pragma once

// Loading designer data in tests: a whole folder, reporting the loader's lines instead of
// throwing, and one record from JSON text as the loader reads list elements.

#include "platform/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldReader.h"
#include "platform/data/Json.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Loads the folder (shown as "assets") into the engine; the lines of the DataError, none when
// it loaded. beforeWake runs as it does for the loader.
inline std::vector<std::string> LoadLines(platform::Engine& engine, const platform::Registry& registry,
                                          const std::filesystem::path& folder,
                                          const std::function<void(platform::SettingsStore&)>& beforeWake = {}) {
  try {
    platform::DesignerData::Load(engine, registry, folder, "assets", beforeWake);
  } catch (const platform::DataError& e) {
    return e.Lines();
  }
  return {};
}

// One record read from JSON text; problems, named as in `file`, go to `errors`.
template <typename T>
std::unique_ptr<T> ReadRecord(const platform::Registry& registry, const std::string& json,
                              std::vector<std::string>* errors = nullptr, const std::string& file = "test.json") {
  platform::DataErrors problems;
  platform::FieldReader reader(problems, file, registry);
  auto record = std::make_unique<T>();
  platform::ReadFields(reader, platform::Json::parse(json), *record);
  if (errors) *errors = problems.Lines();
  return record;
}

}  // namespace testing_support
