#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {

// An assets folder of its own under the temporary directory (with an empty settings/), removed
// afterwards. Tests write the designer files they need into it.
class AssetsFolder {
 public:
  explicit AssetsFolder(const std::string& label = "assets") {
    static int counter = 0;
    root = std::filesystem::temp_directory_path() /
           ("oreworks-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(root / "settings");
  }
  ~AssetsFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  AssetsFolder(const AssetsFolder&) = delete;
  AssetsFolder& operator=(const AssetsFolder&) = delete;

  void Write(const std::string& file, const std::string& text) { std::ofstream(root / file, std::ios::binary) << text; }
  void Remove(const std::string& file) { std::filesystem::remove(root / file); }
  const std::filesystem::path& Path() const { return root; }

 private:
  std::filesystem::path root;
};

}  // namespace testing_support
