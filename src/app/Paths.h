#pragma once

#include "platform/Preferences.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace app {

// Where the program finds and keeps its files on this machine.
class Paths {
 public:
  static constexpr std::string_view ProgressFileName = "progress.sqlite3";
  static constexpr std::string_view PreferencesFileName = platform::Preferences::FileName;

  // A per-user folder of the XDG base directories: $<xdgVariable>/oreworks when that variable
  // holds an absolute path, else <home>/<homeFallback>/oreworks. Nothing when neither is known.
  // xdgValue and home are the variables' values (null: unset).
  static std::optional<std::filesystem::path> UserFolder(const char* xdgValue, const char* home,
                                                         std::string_view homeFallback);
  // From this process's environment (HOME, or the password database when HOME is unset).
  static std::optional<std::filesystem::path> DataFolder();    // progress
  static std::optional<std::filesystem::path> StateFolder();   // log
  static std::optional<std::filesystem::path> ConfigFolder();  // preferences

  // Where an installed program's assets are, from the folder of the program.
#ifdef OREWORKS_INSTALLED_ASSETS
  static constexpr std::string_view InstalledAssets = OREWORKS_INSTALLED_ASSETS;
#else
  static constexpr std::string_view InstalledAssets = "../share/oreworks/assets";
#endif
  // The installed assets, else the assets/ folder next to the executable, in its parent or in
  // its grandparent (build/release/oreworks finds ../../assets), else the current directory's
  // assets/ (which may not exist).
  static std::filesystem::path FindAssets(const std::filesystem::path& executable,
                                          const std::filesystem::path& currentDirectory);
  // The font cut down to the game's texts, which the build writes beside the program: there, or
  // beside the assets folder. Nothing when neither holds it.
  static constexpr std::string_view TextFontFileName = "oreworks-texts.otf";
  static std::optional<std::filesystem::path> FindTextFont(const std::filesystem::path& executable,
                                                           const std::filesystem::path& assets);
  // The window's icon as the build draws it (beside the program) and as the program is installed
  // (in the hicolor theme under its prefix). Nothing when neither holds it.
  static constexpr std::string_view IconFileName = "org.oreworks.oreworks.png";
  static std::optional<std::filesystem::path> FindIcon(const std::filesystem::path& executable);
  // This process's executable; argv0 when the system cannot say.
  static std::filesystem::path Executable(const char* argv0);
};

}  // namespace app
