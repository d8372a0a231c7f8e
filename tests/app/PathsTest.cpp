/*
 * Checks where the program looks for its user folder, assets, text font and icon. UserFolder gets
 * the environment values as arguments, whereas the Find functions look at real folders, so a
 * fixture builds a temporary tree for them. Those tests add folders and files one after another
 * and expect a later one to win over an earlier one, so their steps cannot be reordered.
 */
#include "app/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using app::Paths;

// When the XDG value cannot be used, the third argument is joined to the home folder instead.
// Without an absolute folder to start from the result is nullopt, not a relative path.
TEST(ProgramPaths, UserFolderFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", fs::path("/x/data/oreworks")},
      {nullptr, "/home/p", fs::path("/home/p/.local/share/oreworks")},
      {"", "/home/p", fs::path("/home/p/.local/share/oreworks")},
      {"relative/data", "/home/p", fs::path("/home/p/.local/share/oreworks")},  // relative values are ignored
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative-home", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(Paths::UserFolder(c.xdg, c.home, ".local/share"), c.expected);
  }
}

class ProgramPathsAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's in place, so it needs a writable string, and
    // root is taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "oreworks-paths-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "build");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

// The current folder is the last resort and is returned unchecked: elsewhere/assets never exists
// here. The search climbs more than one parent, so a program in build/asan finds the assets in
// root.
TEST_F(ProgramPathsAssets, FoundNextToTheProgramThenInItsParentsThenInTheCurrentFolder) {
  const fs::path program = root / "build" / "oreworks";
  const fs::path cwd = root / "elsewhere";
  EXPECT_EQ(Paths::FindAssets(program, cwd), cwd / "assets");
  fs::create_directories(root / "build" / "asan");
  EXPECT_EQ(Paths::FindAssets(root / "build" / "asan" / "oreworks", cwd), cwd / "assets");

  fs::create_directories(root / "assets");
  EXPECT_EQ(Paths::FindAssets(program, cwd), root / "assets");
  EXPECT_EQ(Paths::FindAssets(root / "build" / "asan" / "oreworks", cwd), root / "assets");

  fs::create_directories(root / "build" / "assets");
  EXPECT_EQ(Paths::FindAssets(program, cwd), root / "build" / "assets");
}

TEST_F(ProgramPathsAssets, AnInstalledProgramFindsItsSharedAssetsBeforeAnyOther) {
  const fs::path program = root / "bin" / "oreworks";
  fs::create_directories(root / "bin" / "assets");
  EXPECT_EQ(Paths::FindAssets(program, root), root / "bin" / "assets");
  fs::create_directories(root / "share" / "oreworks" / "assets");
  EXPECT_EQ(Paths::FindAssets(program, root), root / "share" / "oreworks" / "assets");
  // The installed font sits beside the installed assets.
  std::ofstream(root / "share" / "oreworks" / Paths::TextFontFileName).put('x');
  EXPECT_EQ(Paths::FindTextFont(program, Paths::FindAssets(program, root)),
            root / "share" / "oreworks" / Paths::TextFontFileName);
  // And its icon in the theme under the same prefix, as the build folder holds it beside the program.
  EXPECT_EQ(Paths::FindIcon(program), std::nullopt);
  const fs::path icon = root / "share/icons/hicolor/64x64/apps" / Paths::IconFileName;
  fs::create_directories(icon.parent_path());
  std::ofstream(icon).put('x');
  EXPECT_EQ(Paths::FindIcon(program), icon);
  // For the icon the copy beside the program wins over the installed one, the reverse of the order
  // for assets above.
  const fs::path built = root / "bin/packaging/icons/64" / Paths::IconFileName;
  fs::create_directories(built.parent_path());
  std::ofstream(built).put('x');
  EXPECT_EQ(Paths::FindIcon(program), built);
}

// The assets argument only points to the folder that holds it: for root/assets the font is looked
// for in root.
TEST_F(ProgramPathsAssets, TheFontOfTheTextsIsFoundBesideTheProgramThenBesideTheAssets) {
  const fs::path program = root / "build" / "oreworks";
  const fs::path assets = root / "assets";
  EXPECT_EQ(Paths::FindTextFont(program, assets), std::nullopt);
  fs::create_directories(root / Paths::TextFontFileName);  // a folder of that name is no font
  EXPECT_EQ(Paths::FindTextFont(program, assets), std::nullopt);
  fs::remove(root / Paths::TextFontFileName);

  std::ofstream(root / Paths::TextFontFileName).put('x');
  EXPECT_EQ(Paths::FindTextFont(program, assets), root / Paths::TextFontFileName);
  // The parent_path of "root/assets/" is root/assets and not root, so the slash has to be allowed
  // for before going up.
  EXPECT_EQ(Paths::FindTextFont(program, root / "assets/"), root / Paths::TextFontFileName) << "a trailing slash";
  std::ofstream(root / "build" / Paths::TextFontFileName).put('x');
  EXPECT_EQ(Paths::FindTextFont(program, assets), root / "build" / Paths::TextFontFileName);
}

}  // namespace
