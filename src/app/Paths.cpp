/*
 * Works out where the program's files lie: per-user folders from the XDG variables or the home
 * directory, and assets, font and icon from places around the executable. The searches try their
 * candidates in a fixed order and take the first that exists on disk. They use the error_code
 * overloads, so a folder that cannot be read counts as a miss and does not throw.
 */
#include "app/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace app {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view ProgramFolder = "oreworks";

const char* HomeFromPasswordDatabase() {
  // Static because the caller gets a pointer into it; the next call overwrites the text.
  static std::string home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives a zero result with found null, so both are checked. pw_dir
  // points into the local buffer, hence the copy below.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return nullptr;
  home = found->pw_dir;
  return home.c_str();
}

const char* Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : HomeFromPasswordDatabase();
}

}  // namespace

std::optional<fs::path> Paths::UserFolder(const char* xdgValue, const char* home, std::string_view homeFallback) {
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (xdgValue && *xdgValue && fs::path(xdgValue).is_absolute()) return fs::path(xdgValue) / ProgramFolder;
  // With home /home/player and the fallback .config this gives /home/player/.config/oreworks.
  if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / homeFallback / ProgramFolder;
  return std::nullopt;
}

std::optional<fs::path> Paths::DataFolder() { return UserFolder(std::getenv("XDG_DATA_HOME"), Home(), ".local/share"); }

std::optional<fs::path> Paths::StateFolder() {
  return UserFolder(std::getenv("XDG_STATE_HOME"), Home(), ".local/state");
}

std::optional<fs::path> Paths::ConfigFolder() { return UserFolder(std::getenv("XDG_CONFIG_HOME"), Home(), ".config"); }

fs::path Paths::FindAssets(const fs::path& executable, const fs::path& currentDirectory) {
  std::error_code ec;
  // An installed program finds <prefix>/share/oreworks/assets; build/release/oreworks and
  // build/asan/oreworks both find the source tree's assets.
  const fs::path folder = executable.parent_path();
  for (const fs::path& candidate : {folder / InstalledAssets, folder / "assets", folder.parent_path() / "assets",
                                    folder.parent_path().parent_path() / "assets"}) {
    // With an empty folder the candidates would be relative and match against the current
    // directory by accident.
    if (!folder.empty() && fs::is_directory(candidate, ec)) return candidate.lexically_normal();
  }
  // Returned without a check, so the caller may get a folder that does not exist.
  return currentDirectory / "assets";
}

std::optional<fs::path> Paths::FindTextFont(const fs::path& executable, const fs::path& assets) {
  std::error_code ec;
  fs::path assetsFolder = assets.lexically_normal();
  // A trailing slash leaves an empty last part, and parent_path would then give the assets folder
  // itself and not the one holding it.
  if (!assetsFolder.has_filename()) assetsFolder = assetsFolder.parent_path();  // "assets/"
  for (const fs::path& folder : {executable.parent_path(), assetsFolder.parent_path()}) {
    if (folder.empty()) continue;
    const fs::path candidate = folder / TextFontFileName;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> Paths::FindIcon(const fs::path& executable) {
  std::error_code ec;
  const fs::path folder = executable.parent_path();
  if (folder.empty()) return std::nullopt;
  for (const fs::path& candidate :
       {folder / "packaging/icons/64" / IconFileName, folder / "../share/icons/hicolor/64x64/apps" / IconFileName}) {
    if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal();
  }
  return std::nullopt;
}

fs::path Paths::Executable(const char* argv0) {
  std::error_code ec;
  // On Linux this link names the running binary even when it was started through PATH, where argv0
  // may be a bare name.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  if (!argv0 || !*argv0) return {};
  fs::path fromArgument = fs::absolute(argv0, ec);
  return ec ? fs::path(argv0) : fromArgument;
}

}  // namespace app
