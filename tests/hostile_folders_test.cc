// Folders the user did not make (downloads, shared drives, camera cards):
// names built to reach outside the folder, to run code when the undo file
// is replayed, or to fool the terminal, and files planted where the
// program keeps its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/testing.h"
#include "program_runner.h"

namespace {

const std::string NOT_PICTURE = ":\t " + sjis("画像ファイルではありません．") + "\n";

std::string png_line(const std::string& name, int w, int h) {
  return name + ":\tPNG:\t" + std::to_string(w) + "x" + std::to_string(h) +
         "pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n";
}

// The sorted names in a directory.
std::vector<std::string> names_in(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

#define SKIP_ON_WINDOWS_FOR_BACKSLASH_NAMES()                                                    \
  if (platform::testing::is_windows())                                                           \
  GTEST_SKIP() << "a \"\\\" separates directories on Windows: no file name can hold one there, " \
                  "and the attack cannot be set up"

TEST(HostileFolders, ABackslashInANameReachesNoOtherDirectory) {
  SKIP_ON_WINDOWS_FOR_BACKSLASH_NAMES();
  ScopedTimeZone utc("UTC");
  ScratchDir dir;
  dir.write("out/family.jpg", tiny_png(1, 1));
  dir.write("dl/x/note.txt", "x is a directory, so that x/../../out would resolve");
  const std::string planted = "x\\..\\..\\out\\family.jpg";
  dir.write("dl/" + planted, "");
  dir.write("dl/y\\..\\..\\out\\b.png", tiny_png(2, 2));
  const std::string dl = dir.path() + "/dl";

  // zarizo reads the planted file itself, not out/family.jpg.
  ProgramResult r = run_program_as("zarizo", {"*.jpg"}, dl);
  EXPECT_EQ(r.out, planted + NOT_PICTURE);

  // diziv renames only inside dl, and writes its counter file there.
  r = run_program_as("diziv", {"-f", "%b-%n", "*.jpg", "*.png"}, dl);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[y\\..\\..\\out\\b.png]->[y\\..\\..\\out\\b-000001.png] ");
  EXPECT_EQ(r.err, "\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"dl", "out"}));
  // out holds what it held, and nothing else.
  EXPECT_EQ(names_in(dir.path() + "/out"), std::vector<std::string>{"family.jpg"});
  EXPECT_EQ(dir.read("out/family.jpg"), tiny_png(1, 1));
  EXPECT_EQ(dir.read("dl/" + planted), "");
  EXPECT_EQ(dir.read("dl/y\\..\\..\\out\\b-000001.png"), tiny_png(2, 2));
  EXPECT_TRUE(dir.exists("dl/diziv.CNT"));
}

TEST(HostileFolders, ALeadingBackslashIsNoRootDirectory) {
  SKIP_ON_WINDOWS_FOR_BACKSLASH_NAMES();
  ScratchDir dir;
  const std::string planted = "\\etc\\hostname";
  dir.write(planted, tiny_png(3, 1));
  for (const std::string& arg : {planted, std::string("*")}) {
    ProgramResult r = run_program_as("zarizo", {arg}, dir.path());
    EXPECT_EQ(r.out, png_line(planted, 3, 1)) << arg;
    EXPECT_EQ(r.err, "") << arg;
  }
}

}  // namespace
