/*
 * Tests the undo file by writing real files in a scratch directory and comparing their bytes with
 * the expected script. Each file test fixes TZ to UTC, so the creation time gives a known name and
 * header. It then adds lines, closes the file and reads it back whole. undo_directory is checked
 * on its own, case by case. Two tests use the fault seam to make a later platform call fail, and
 * check that no cut line or header-less file is left behind.
 */
#include "rename/undo_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fault_seam.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

// The undo file in a scratch directory, with the platform's file-changing
// calls failing where a test plans it.
class UndoFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = platform::testing::make_temp_dir("undo-");
    std::unique_ptr<platform::Directory> files;
    ASSERT_TRUE(platform::open_directory(dir_, &files).ok());
    files_ = std::move(files);
  }
  void TearDown() override {
    // The plan is cleared before close(), so that the batch file's last write is not made to fail
    // too.
    platform::fault::set_plan("");
    undo_.close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string text() const {
    // Read in binary, so the batch file's "\r\n" endings reach the comparison unchanged.
    std::ifstream f(fs::path(dir_) / undo_.name(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  std::string dir_;
  std::shared_ptr<platform::Directory> files_;
  UndoFile undo_;
};

// With TZ set to UTC this converts to 2002/03/05 14:30:07, the time both expected headers and file
// names carry.
constexpr std::time_t MARCH_5_2002 = 1015338607;

using platform::PathSyntax;

const std::string SHELL_HEADER =
    "#!/bin/sh\n"
    "# 2002/03/05 14:30:07\n"
    "case $0 in */*) cd -- \"${0%/*}\" || exit 1;; esac\n"
    "r() { if [ -e \"$2\" ] || [ -h \"$2\" ]; then printf 'not restored, %s exists\\n' \"$2\" >&2; "
    "else mv -- \"$1\" \"$2\" || printf 'not restored: %s\\n' \"$1\" >&2; fi; }\n";
const std::string BATCH_HEADER =
    "rem 2002/03/05 14:30:07\r\n"
    "\r\n"
    "@cd /d \"%~dp0\"\r\n"
    "@setlocal disabledelayedexpansion\r\n";
const std::string BATCH_CODE_PAGE =
    "@for /f \"tokens=*\" %%a in ('chcp') do @for %%b in (%%a) do @set \"undo_cp=%%~nb\"\r\n"
    "@chcp 1252 >nul 2>&1\r\n";
const std::string BATCH_TAIL = "@if defined undo_cp chcp %undo_cp% >nul 2>&1\r\n";

TEST_F(UndoFileTest, AShellScriptOfQuotedData) {
  // The name and the header come from the local time, so the zone is fixed for a predictable
  // result.
  platform::testing::set_env("TZ", "UTC");
  ASSERT_TRUE(undo_.create(files_, MARCH_5_2002, PathSyntax::Posix).ok());
  EXPECT_EQ(undo_.name(), "U20020305143007.sh");
  struct Line {
    std::string dir, new_name, old_name, line;
  } lines[] = {
      {"", "P1.png", "my photo.png", "r 'P1.png' 'my photo.png'\n"},
      {"", "P2.jpg", "x$(id>PWNED).jpg", "r 'P2.jpg' 'x$(id>PWNED).jpg'\n"},
      {"", "P3.jpg", "a`id`\";b.jpg", "r 'P3.jpg' 'a`id`\";b.jpg'\n"},
      {"", "P4.jpg", "it's.jpg", "r 'P4.jpg' 'it'\\''s.jpg'\n"},
      {"", "P5.jpg", "two\nlines.jpg", "r 'P5.jpg' 'two\nlines.jpg'\n"},
      {"sub/deep", "P6.png", "b\\c.png", "r 'sub/deep/P6.png' 'sub/deep/b\\c.png'\n"},
      {"/abs/o'k", "P7.png", "c.png", "r '/abs/o'\\''k/P7.png' '/abs/o'\\''k/c.png'\n"},
      {"/", "P8.png", "d.png", "r '/P8.png' '/d.png'\n"},
      {"../x", "P9.png", "-e.png", "r '../x/P9.png' '../x/-e.png'\n"},
  };
  std::string expected = SHELL_HEADER;
  for (const Line& l : lines) {
    // Each add writes its line at once, so the header plus the lines added so far is the file's
    // whole content before close.
    ASSERT_TRUE(undo_.add(l.dir, l.new_name, l.old_name).ok());
    expected += l.line;
  }
  ASSERT_TRUE(undo_.close().ok());
  EXPECT_EQ(text(), expected);
  platform::testing::set_env("TZ", nullptr);
}

TEST_F(UndoFileTest, ABatchFileOfQuotedNames) {
  platform::testing::set_env("TZ", "UTC");
  const std::string HYOU = "\x95\x5c";  // "表" in Shift-JIS: its second byte is "\\"
  struct Line {
    std::string dir, new_name, old_name, line;
  } lines[] = {
      {"", "P1.png", "my photo.png", "ren \"P1.png\" \"my photo.png\"\r\n"},
      {"", "P2.png", "x&mkdir INJ&.png", "ren \"P2.png\" \"x&mkdir INJ&.png\"\r\n"},
      {"", "P3.png", "fifty%PATH%.png", "ren \"P3.png\" \"fifty%%PATH%%.png\"\r\n"},
      {"", "P%n4.png", "a^b|c<d>!e!.png", "ren \"P%%n4.png\" \"a^b|c<d>!e!.png\"\r\n"},
      // ren takes a path for the file, a bare name for its new name.
      {"sub/deep", "P5.png", "b.png", "ren \"sub\\deep\\P5.png\" \"b.png\"\r\n"},
      {"C:/", "P6.png", "c.png", "ren \"C:\\P6.png\" \"c.png\"\r\n"},
      {"D:\\pics", "P7.png", "d.png", "ren \"D:\\pics\\P7.png\" \"d.png\"\r\n"},
      {"//server/share/pics", "P8.png", "e.png",
       "ren \"\\\\server\\share\\pics\\P8.png\" \"e.png\"\r\n"},
      {"C:\\" + HYOU, "P9.png", HYOU + ".png",
       "ren \"C:\\" + HYOU + "\\P9.png\" \"" + HYOU + ".png\"\r\n"},
  };
  // The 1252 file is closed but not removed, so the second create finds "U20020305143007.BAT"
  // taken. It moves on one second, and both its name and its "rem" time say :08.
  for (unsigned code_page : {1252u, 0u}) {
    SCOPED_TRACE(code_page);
    ASSERT_TRUE(undo_.create(files_, MARCH_5_2002, PathSyntax::Windows, code_page).ok());
    // The second file takes the next free second.
    EXPECT_EQ(undo_.name(), code_page != 0 ? "U20020305143007.BAT" : "U20020305143008.BAT");
    std::string expected = BATCH_HEADER + (code_page != 0 ? BATCH_CODE_PAGE : "");
    // The header time follows the second actually taken, not the one passed to create.
    if (code_page == 0) expected.replace(expected.find(":07"), 3, ":08");
    for (const Line& l : lines) {
      ASSERT_TRUE(undo_.add(l.dir, l.new_name, l.old_name).ok());
      expected += l.line;
    }
    ASSERT_TRUE(undo_.close().ok());
    // Only a file that switched the code page gets the line that switches it back.
    EXPECT_EQ(text(), expected + (code_page != 0 ? BATCH_TAIL : ""));
  }
  platform::testing::set_env("TZ", nullptr);
}

TEST(UndoDirectory, TheArgumentsDirectoryPartOrTheFullPath) {
  struct Case {
    PathSyntax syntax;
    std::string word_dir, full_dir, undo_dir;
  } cases[] = {
      {PathSyntax::Posix, "", "/start", ""},
      {PathSyntax::Posix, "sub/deep", "/start/sub/deep", "sub/deep"},
      {PathSyntax::Posix, "../other", "/other", "../other"},
      {PathSyntax::Posix, "/abs", "/abs", "/abs"},
      {PathSyntax::Posix, "C:", "/start/C:", "C:"},  // a directory named "C:"
      {PathSyntax::Windows, "sub", "C:\\start\\sub", "sub"},
      {PathSyntax::Windows, "C:/", "C:\\", "C:/"},
      {PathSyntax::Windows, "D:/pics", "D:\\pics", "D:/pics"},
      {PathSyntax::Windows, "//server/share", "\\\\server\\share", "//server/share"},
      // A drive's current directory is the batch file's to find otherwise.
      {PathSyntax::Windows, "D:", "D:\\cwd", "D:\\cwd"},
      {PathSyntax::Windows, "D:pics", "D:\\cwd\\pics", "D:\\cwd\\pics"},
  };
  // Only Windows syntax treats "D:" and "D:pics" as drive-relative and returns the full path. The
  // POSIX "C:" case stays as given because there it is an ordinary directory name.
  for (const Case& c : cases)
    EXPECT_EQ(undo_directory(c.word_dir, c.full_dir, c.syntax), c.undo_dir) << c.word_dir;
}

// set_plan returns false where the seam is not linked in, and those tests are skipped rather than
// failed.
#define SKIP_WITHOUT_FAULT_SEAM()     \
  if (!platform::fault::set_plan("")) \
  GTEST_SKIP() << "the unit tests link the system file without the fault seam here"

TEST_F(UndoFileTest, FailingWritesLeaveNoCutLine) {
  SKIP_WITHOUT_FAULT_SEAM();
  platform::testing::set_env("TZ", "UTC");
  ASSERT_TRUE(undo_.create(files_, MARCH_5_2002, PathSyntax::Posix).ok());
  ASSERT_TRUE(undo_.add("", "P1.png", "a.png").ok());

  // The next line's write fails for want of space: it is not in the file,
  // not even in part, and the lines before it stay.
  platform::fault::set_plan("fail:1:28");
  // add records the size before the line and truncates back to it after the failed write, so no
  // partial line remains.
  platform::Result r = undo_.add("", "P2.png", "b.png");
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(text(), SHELL_HEADER + "r 'P1.png' 'a.png'\n");

  // A line whose rename then failed is taken back.
  platform::fault::set_plan("");
  ASSERT_TRUE(undo_.add("", "P3.png", "c.png").ok());
  // take_back truncates to the size before P3's line, so P4's line follows P1's directly.
  ASSERT_TRUE(undo_.take_back().ok());
  ASSERT_TRUE(undo_.add("", "P4.png", "d.png").ok());
  EXPECT_EQ(text(), SHELL_HEADER + "r 'P1.png' 'a.png'\nr 'P4.png' 'd.png'\n");
  platform::testing::set_env("TZ", nullptr);
}

TEST_F(UndoFileTest, AHeaderThatCannotBeWrittenLeavesNoFile) {
  SKIP_WITHOUT_FAULT_SEAM();
  for (PathSyntax syntax : {PathSyntax::Posix, PathSyntax::Windows}) {
    // The plan lets create_new succeed and fails the header write. create then closes and removes
    // the new file, so the directory must be empty again for the next syntax.
    platform::fault::set_plan("fail:2:13");  // the create goes through, the header not
    // A nonzero code page is passed so that the Windows header includes its code-page lines and is
    // still written in one write.
    platform::Result r = undo_.create(files_, MARCH_5_2002, syntax, 932);
    EXPECT_EQ(r.error, EACCES);
    EXPECT_FALSE(undo_.is_open());
    EXPECT_TRUE(fs::is_empty(dir_));
  }
}

}  // namespace
