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

// The pictures of a run by name, each with bytes of its own: what the
// replay of the undo file must give back.
struct Pictures {
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes

  void add(const ScratchDir& dir, const std::string& name) {
    std::string bytes = tiny_png(static_cast<uint32_t>(files.size()) + 1, 1);
    dir.write(name, bytes);
    files.push_back({name, bytes});
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.first);
    return out;
  }
};

// The name of the one undo file of a run in `dir`.
std::string undo_file_in(const ScratchDir& dir) {
  std::string found;
  for (const std::string& name : dir.list())
    if (name.size() > 1 && name[0] == 'U' && name[1] >= '0' && name[1] <= '9') {
      EXPECT_TRUE(found.empty()) << "two undo files: " << found << " " << name;
      found = name;
    }
  EXPECT_FALSE(found.empty()) << "no undo file";
  return found;
}

// Runs the batch file `bat` (a full path) with cmd.exe /c in `cwd`.
ProgramResult run_batch(const std::string& bat, const std::string& cwd) {
  ScratchDir io;
  io.write("in", "");
  ProgramResult result;
  result.exit_code =
      platform::testing::run_process("C:\\windows\\system32\\cmd.exe", {"/c", bat}, cwd,
                                     io.path() + "/in", io.path() + "/out", io.path() + "/err");
  result.out = io.read("out");
  result.err = io.read("err");
  return result;
}

// Files that a replay running code would leave: none may exist.
void expect_nothing_ran(const ScratchDir& dir, const ScratchDir& elsewhere) {
  for (const char* made : {"PWNED", "BT", "SEMI", "NL", "INJ", "EVIL"}) {
    EXPECT_FALSE(dir.exists(made)) << made;
    EXPECT_FALSE(elsewhere.exists(made)) << made;
  }
  EXPECT_EQ(elsewhere.list(), std::vector<std::string>{});
}

TEST(HostileFolders, TheShellUndoFileGivesEveryNameBackAndRunsNothing) {
  if (platform::testing::is_windows())
    GTEST_SKIP() << "the undo file is a shell script on POSIX systems only; Windows gets the batch "
                    "file, tested below";
  ScratchDir dir, elsewhere;
  Pictures pictures;
  for (const std::string& name : {
           std::string("x$(id>PWNED).jpg"),
           std::string("a`touch BT`b.jpg"),
           std::string("q\";touch SEMI;\".jpg"),
           std::string("it's.jpg"),
           std::string("'$(touch NL)'\nr 'P000001.jpg' 'EVIL'\n.jpg"),
           std::string("x&mkdir INJ&.png"),
           std::string("fifty%PATH%.png"),
           std::string("my photo.png"),
           std::string("back\\slash.png"),
           std::string("-dash.png"),
       })
    pictures.add(dir, name);
  std::vector<std::string> args = {"-u", "-f", "P%n"};
  for (const std::string& name : pictures.names())
    args.push_back(name[0] == '-' ? "./" + name : name);  // not an option
  ProgramResult r = run_program_as("diziv", args, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string undo = undo_file_in(dir);
  ASSERT_TRUE(undo.ends_with(".sh"));
  EXPECT_EQ(dir.list().size(), pictures.files.size() + 2);  // + undo file, counter file
  for (const auto& [name, bytes] : pictures.files) EXPECT_FALSE(dir.exists(name)) << name;

  // Replayed with sh from another directory.
  ProgramResult replay = run_program_as("/bin/sh", {dir.path() + "/" + undo}, elsewhere.path());
  EXPECT_EQ(replay.exit_code, 0);
  EXPECT_EQ(replay.out, "");
  EXPECT_EQ(replay.err, "");
  for (const auto& [name, bytes] : pictures.files) EXPECT_EQ(dir.read(name), bytes) << name;
  EXPECT_EQ(dir.list().size(), pictures.files.size() + 2);
  expect_nothing_ran(dir, elsewhere);
}

TEST(HostileFolders, UndoLinesNameThePicturesDirectory) {
  // With -f IMG%n two directories each give out IMG000001.jpg: bare names
  // would give bob's picture alice's name.
  ScratchDir dir, elsewhere;
  Pictures pictures;
  pictures.add(dir, "a/alice.jpg");
  pictures.add(dir, "b/bob.jpg");
  pictures.add(dir, "c/carol.jpg");
  pictures.add(dir, "dave.jpg");
  const std::string carol = dir.path() + "/c/carol.jpg";  // given by its full path
  ProgramResult r = run_program_as(
      "diziv", {"-u", "-f", "IMG%n", "a/alice.jpg", "b/bob.jpg", carol, "dave.jpg"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const char* renamed : {"a/IMG000001.jpg", "b/IMG000001.jpg", "c/IMG000001.jpg"})
    EXPECT_TRUE(dir.exists(renamed)) << renamed;
  const std::string undo = undo_file_in(dir);
  const std::string text = dir.read(undo);
  const bool windows = platform::testing::is_windows();
  std::string c_dir = dir.path() + "/c";
  if (windows)
    for (char& ch : c_dir)
      if (ch == '/') ch = '\\';
  const std::string lines = windows ? "ren \"a\\IMG000001.jpg\" \"alice.jpg\"\r\n"
                                      "ren \"b\\IMG000001.jpg\" \"bob.jpg\"\r\n"
                                      "ren \"" +
                                          c_dir +
                                          "\\IMG000001.jpg\" \"carol.jpg\"\r\n"
                                          "ren \"IMG000001.jpg\" \"dave.jpg\"\r\n"
                                    : "r 'a/IMG000001.jpg' 'a/alice.jpg'\n"
                                      "r 'b/IMG000001.jpg' 'b/bob.jpg'\n"
                                      "r '" +
                                          c_dir + "/IMG000001.jpg' '" + c_dir +
                                          "/carol.jpg'\n"
                                          "r 'IMG000001.jpg' 'dave.jpg'\n";
  EXPECT_NE(text.find(lines), std::string::npos) << text;

  // Bob's old name is taken again before the replay: his picture keeps its
  // new name, the others get theirs back.
  dir.write("b/bob.jpg", "a new file");
  ProgramResult replay =
      windows ? run_batch(dir.path() + "\\" + undo, elsewhere.path())
              : run_program_as("/bin/sh", {dir.path() + "/" + undo}, elsewhere.path());
  if (!windows) {
    EXPECT_EQ(replay.exit_code, 0);
    EXPECT_EQ(replay.err, "not restored, b/bob.jpg exists\n");
  }
  EXPECT_EQ(dir.read("a/alice.jpg"), pictures.files[0].second);
  EXPECT_EQ(dir.read("b/IMG000001.jpg"), pictures.files[1].second);
  EXPECT_EQ(dir.read("b/bob.jpg"), "a new file");
  EXPECT_EQ(dir.read("c/carol.jpg"), pictures.files[2].second);
  EXPECT_EQ(dir.read("dave.jpg"), pictures.files[3].second);
  EXPECT_FALSE(dir.exists("a/IMG000001.jpg"));
  EXPECT_FALSE(dir.exists("IMG000001.jpg"));
  EXPECT_EQ(elsewhere.list(), std::vector<std::string>{});
}

TEST(HostileFolders, TheBatchUndoFileGivesEveryNameBackAndRunsNothing) {
  if (!platform::testing::is_windows())
    GTEST_SKIP() << "the batch file is written and run on Windows only (wine's cmd.exe)";
  ScratchDir dir, elsewhere;
  Pictures pictures;
  for (const char* name : {"x&mkdir INJ&.png", "fifty%PATH%.png", "my photo.png", "a^b!c!.png",
                           "(paren) 100%.png", "sub dir/d&e.png"})
    pictures.add(dir, name);
  std::vector<std::string> args = {"-u", "-f", "P%n"};
  for (const std::string& name : pictures.names()) args.push_back(name);
  ProgramResult r = run_program_as("diziv", args, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string undo = undo_file_in(dir);
  ASSERT_TRUE(undo.ends_with(".BAT"));
  for (const auto& [name, bytes] : pictures.files) EXPECT_FALSE(dir.exists(name)) << name;

  // Its exit code is that of its last command, the switch back of the code
  // page, which fails where no console is attached, as here.
  ProgramResult replay = run_batch(dir.path() + "\\" + undo, elsewhere.path());
  EXPECT_EQ(replay.err, "");
  for (const auto& [name, bytes] : pictures.files) EXPECT_EQ(dir.read(name), bytes) << name;
  EXPECT_EQ(dir.list().size(), 5u + 3u);  // the top-level pictures, sub dir, undo and counter files
  expect_nothing_ran(dir, elsewhere);
}

TEST(HostileFolders, NoPictureGetsANameOfTheProgramsOwnFiles) {
  // A planted counter file's template makes names that the next run's
  // clean-up would take for temporaries of killed runs.
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("b.png", tiny_png(2, 2));
  const std::string planted = "\"diziv.CNT.tmp9%n\"\t000000\r\n";
  dir.write("diziv.CNT", planted);
  ProgramResult r = run_program_as("diziv", {"a.png", "b.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "[a.png]->[diziv.CNT.tmp9000001] [b.png]->[diziv.CNT.tmp9000002] ");
  EXPECT_EQ(r.err,
            "a.png: not renamed to diziv.CNT.tmp9000001, a name the program keeps for its own "
            "files\n\n"
            "b.png: not renamed to diziv.CNT.tmp9000002, a name the program keeps for its own "
            "files\n\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "b.png", "diziv.CNT"}));
  EXPECT_EQ(dir.read("a.png"), tiny_png(1, 1));

  // The numbers were given out all the same, as for a taken name.
  EXPECT_EQ(dir.read("diziv.CNT"), "\"diziv.CNT.tmp9%n\"\t\"-\"\t000002\t\r\n");
}

TEST(HostileFolders, TheCleanUpRemovesOnlyTemporariesOfKilledRuns) {
  // Named after processes that do not run (Linux gives no process an id
  // above 4194304, Windows only multiples of 4).
  ScratchDir dir;
  const std::string picture = tiny_png(4, 4);
  dir.write("a.png", tiny_png(1, 1));
  dir.write("diziv.CNT.tmp9000001", picture);                  // a picture under a temporary's name
  dir.write("diziv.CNT.tmp9000003", "\"%n.%e\"\t000007\r\n");  // a killed run's
  dir.write("diziv.CNT.tmp9000005.png", "\"%n.%e\"\t000007\r\n");
  dir.write("zuveve.html.tmp9000007", picture);
  dir.write("zuveve.html.tmp9000009", "<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\n");
  ProgramResult r = run_program_as("diziv", {"-f", "%n", "a.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  r = run_program_as("zuveve", {"000001.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"000001.png", "diziv.CNT", "diziv.CNT.tmp9000001",
                                                  "diziv.CNT.tmp9000005.png", "zuveve.html",
                                                  "zuveve.html.tmp9000007"}));
  EXPECT_EQ(dir.read("diziv.CNT.tmp9000001"), picture);
  EXPECT_EQ(dir.read("zuveve.html.tmp9000007"), picture);
}

}  // namespace
