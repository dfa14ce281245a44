/*
 * Exercises the Windows side of the platform layer through gtest. It covers renames that refuse or
 * replace, exclusive creation, refusal of device names, whole-file reads, file times and the
 * read-only attribute, wildcard expansion, Shift-JIS names, directory identity, long paths,
 * drive-aware path splitting, the program's own name, and conversion from the code page to UTF-8.
 * Most tests use the InScratchDir fixture. Its SetUp makes a temporary directory current and opens
 * it as a platform::Directory, so the C runtime writes of write() and the platform calls see the
 * same relative names. Tests that need code page 932 skip themselves under any other code page.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/input_file.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace {

// "表" in Shift-JIS: its second byte is "\\".
const std::string HYOU = "\x95\x5c";

// Splits the block that expand_wildcard fills, where each name is followed by a NUL: "a\0b\0"
// gives {"a", "b"}, and an empty block gives no names.
std::vector<std::string> expanded(const std::string& pattern) {
  std::string block;
  platform::expand_wildcard(pattern, platform::Encoding::ShiftJis, &block);
  std::vector<std::string> names;
  for (size_t at = 0; at < block.size();) {
    size_t end = block.find('\0', at);
    names.push_back(block.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

// A scratch directory that is current for the test (wildcards are
// expanded from the working directory), opened as the program opens its
// directories.
class InScratchDir : public ::testing::Test {
 protected:
  // The order matters. The starting directory is saved before changing into the scratch one, so
  // TearDown can return to it. The Directory is opened by an empty name only after the change, so
  // it refers to the scratch directory.
  void SetUp() override {
    dir_ = platform::testing::make_temp_dir("platform-test");
    ASSERT_FALSE(dir_.empty());
    char start[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(MAX_PATH, start);
    // GetCurrentDirectoryA returns 0 on failure, or the size it needs when the buffer is too
    // small, so only 0 < n < MAX_PATH means start holds the whole path.
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    start_ = start;
    ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
    ASSERT_TRUE(platform::open_directory("", &files_).ok());
  }
  // The Directory is released first, then the starting directory is restored, then the scratch
  // tree is removed. Passing an error_code keeps remove_all from throwing out of TearDown.
  void TearDown() override {
    files_.reset();
    SetCurrentDirectoryA(start_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Writes raw bytes through the C runtime in binary mode, apart from the platform layer, so the
  // tests compare the platform against bytes it did not write. ASSERT_NE returns only from this
  // helper, not from the calling test.
  static void write(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Reads through the platform Directory with no size cap. A failed read is reported with its
  // name, and the helper returns whatever read_file left in bytes.
  std::string read(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(files_->read_file(name, SIZE_MAX, &bytes).ok()) << name;
    return bytes;
  }

  std::string dir_;
  std::string start_;
  // Opened in SetUp and reset in TearDown; the fixture's platform file calls go through it.
  std::unique_ptr<platform::Directory> files_;
};

}  // namespace

// A rename with no replace onto a taken name must fail with an "exists" error carrying text and
// leave both files as they were. Onto a free name it moves the file. rename_replace then
// overwrites "new".
TEST_F(InScratchDir, RenamesReplaceOnlyWhenAskedTo) {
  write("old", "picture");
  write("taken", "someone else's");
  platform::Result r = files_->rename_no_replace("old", "taken");
  EXPECT_TRUE(platform::is_exists_error(r));
  EXPECT_FALSE(r.text.empty());
  EXPECT_EQ(read("old"), "picture");
  EXPECT_EQ(read("taken"), "someone else's");
  EXPECT_TRUE(files_->rename_no_replace("old", "new").ok());
  EXPECT_FALSE(files_->exists("old"));

  write("counter.tmp", "rewritten");
  EXPECT_TRUE(files_->rename_replace("counter.tmp", "new").ok());
  EXPECT_EQ(read("new"), "rewritten");
}

// create_new must refuse an existing name, leave the out-pointer null and keep the old bytes. For
// a new name, the CR LF, bare LF and trailing 0x1A must come back exactly as written.
TEST_F(InScratchDir, CreatedFilesNeverReplaceOnes) {
  // The C runtime ignores the "x" of fopen's "wbx": the platform must not.
  write("U20020305143007.BAT", "earlier run");
  std::unique_ptr<platform::OutputFile> file;
  EXPECT_TRUE(platform::is_exists_error(files_->create_new("U20020305143007.BAT", &file)));
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(read("U20020305143007.BAT"), "earlier run");
  ASSERT_TRUE(files_->create_new("new", &file).ok());
  EXPECT_TRUE(file->write("a\r\nb\n\x1a").ok());
  EXPECT_TRUE(file->close().ok());
  EXPECT_EQ(read("new"), "a\r\nb\n\x1a");  // raw bytes, no newline translation
}

// Every name in the list is a device name, whether bare, with an extension, in another case or
// under a subdirectory. Opening, status, reading and creating must each report no file or fail.
TEST_F(InScratchDir, DeviceNamesAreRefusedAtOnce) {
  platform::InputFile file;
  platform::ReadBuffer buffer;
  platform::FileStatus st;
  std::string bytes;
  for (const char* name :
       {"NUL", "nul.png", "aux.png", "CON", "com1.jpg", "LPT9", "sub\\prn.gif", "CONIN$"}) {
    EXPECT_FALSE(file.open(*files_, name, &st, &buffer).ok()) << name;
    EXPECT_FALSE(st.exists) << name;
    EXPECT_FALSE(files_->status(name).exists) << name;
    EXPECT_FALSE(files_->read_file(name, SIZE_MAX, &bytes).ok()) << name;
  }
  std::unique_ptr<platform::OutputFile> out;
  EXPECT_FALSE(files_->create_new("aux.html", &out).ok());
  // Names that only begin like devices are files.
  write("console.png", "x");
  // "console.png" only begins with CON, so it opens as a regular file.
  EXPECT_TRUE(file.open(*files_, "console.png", &st, &buffer).ok());
  EXPECT_TRUE(st.regular);
}

// A missing name and a directory both fail to open. For the directory, status is still filled in
// as existing but not regular.
TEST_F(InScratchDir, InputFileSeesTheWholeFileAndNoDirectory) {
  write("empty", "");
  write("data", "0123456789");
  platform::InputFile file;
  platform::ReadBuffer buffer;
  platform::FileStatus st;
  EXPECT_FALSE(file.open(*files_, "missing", &st, &buffer).ok());
  ASSERT_TRUE(file.open(*files_, "empty", &st, &buffer).ok());
  EXPECT_EQ(file.size(), 0u);
  ASSERT_TRUE(file.open(*files_, "data", &st, &buffer).ok());
  ASSERT_EQ(file.size(), 10u);
  EXPECT_EQ(st.size, 10);
  EXPECT_EQ(file.data()[9], '9');
  std::filesystem::create_directory("sub");
  EXPECT_FALSE(file.open(*files_, "sub", &st, &buffer).ok());
  EXPECT_TRUE(st.exists);
  EXPECT_FALSE(st.regular);
}

// An odd second comes back one less, the even second below it. set_writable(false) is also checked
// as the Win32 read-only attribute read directly, not only through status.
TEST_F(InScratchDir, FileTimeOnTheTwoSecondGridAndReadOnlyAttribute) {
  write("a.jpg", "x");
  ASSERT_TRUE(files_->set_modified_time("a.jpg", 1015331697).ok());  // an odd second
  EXPECT_EQ(files_->status("a.jpg").modified, 1015331696);
  ASSERT_TRUE(files_->set_writable("a.jpg", false).ok());
  EXPECT_FALSE(files_->status("a.jpg").writable);
  EXPECT_NE(GetFileAttributesA("a.jpg") & FILE_ATTRIBUTE_READONLY, 0u);
  ASSERT_TRUE(files_->set_writable("a.jpg", true).ok());
  EXPECT_TRUE(files_->status("a.jpg").writable);
}

// Only files are expected, matched without regard to case (b.PNG). The hidden file, the dot file
// and the directory d.png are all left out.
TEST_F(InScratchDir, WildcardsInDirectoryOrderWithPrefixes) {
  for (const char* name : {"b.PNG", "a.png", "c.txt", ".dot.png"}) write(name, "x");
  write("hidden.png", "x");
  SetFileAttributesA("hidden.png", FILE_ATTRIBUTE_HIDDEN);
  std::filesystem::create_directory("d.png");
  // Directory order: wine lists a directory sorted regardless of letter
  // case, NTFS too; other file systems may differ, so the order is sorted here.
  std::vector<std::string> found = expanded("*.png");
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"a.png", "b.PNG"}));
  // A pattern with a directory keeps that prefix on each name. A pattern matching nothing comes
  // back unchanged as its single entry ("*.gif").
  found = expanded(dir_ + "\\?.txt");
  EXPECT_EQ(found, std::vector<std::string>{dir_ + "\\c.txt"});
  EXPECT_EQ(expanded("*.gif"), std::vector<std::string>{"*.gif"});
  // Where drive_length finds no drive prefix in dir_, the drive check is skipped.
  const std::string drive = dir_.substr(0, platform::drive_length(dir_));
  if (!drive.empty()) {
    // "C:*.txt": the drive's current directory, the drive kept in front.
    EXPECT_EQ(expanded(drive + "*.txt"), std::vector<std::string>{drive + "c.txt"});
  }
}

// HYOU's last byte equals '\\', so the directory, file and pattern built from it check that the
// byte is read as part of a character, not as a separator. That holds only under code page 932,
// hence the skip.
TEST_F(InScratchDir, ShiftJisNamesUnderCodePage932) {
  if (platform::name_encoding() != platform::Encoding::ShiftJis)
    GTEST_SKIP() << "the code page is " << GetACP() << ", not 932 (wine: LC_ALL=ja_JP.UTF-8)";
  ASSERT_TRUE(platform::testing::make_directory(HYOU));
  write(HYOU + "\\" + HYOU + ".png", "x");
  EXPECT_EQ(expanded(HYOU + "\\?.png"), std::vector<std::string>{HYOU + "\\" + HYOU + ".png"});
  std::unique_ptr<platform::Directory> sub;
  ASSERT_TRUE(platform::open_directory(HYOU, &sub).ok());
  platform::FileStatus st;
  platform::InputFile file;
  platform::ReadBuffer buffer;
  EXPECT_TRUE(file.open(*sub, HYOU + ".png", &st, &buffer).ok());
}

// Five spellings of one directory (trailing separator, dot prefix, other case, backslashes, a ".."
// through a sibling) must all give the same id. A different directory must give another id, and a
// missing one must fail.
TEST_F(InScratchDir, ADirectoryIsItsIdentityNotItsSpelling) {
  std::filesystem::create_directory("sub");
  std::filesystem::create_directory("other");
  std::unique_ptr<platform::Directory> sub, again;
  ASSERT_TRUE(platform::open_directory("sub", &sub).ok());
  for (const char* spelling : {"sub/", "./sub", "SUB", ".\\Sub\\", "other/../sub"}) {
    ASSERT_TRUE(platform::open_directory(spelling, &again).ok()) << spelling;
    EXPECT_TRUE(again->id() == sub->id()) << spelling;
  }
  ASSERT_TRUE(platform::open_directory("other", &again).ok());
  EXPECT_FALSE(again->id() == sub->id());
  EXPECT_FALSE(platform::open_directory("missing", &again).ok());
}

TEST_F(InScratchDir, LongPathsUnderADirectoryOfA250ByteName) {
  // The A calls take paths of MAX_PATH bytes; the directory's do not stop there.
  const std::string name(250, 'd');
  // The "\\\\?\\" prefix lets CreateDirectoryW go past MAX_PATH, but it also stops separator
  // translation. So each '/' becomes '\\' here, and each byte is widened as it is, which gives the
  // right characters only for ASCII.
  std::wstring whole = L"\\\\?\\";
  for (char c : dir_ + "\\" + name) whole += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  ASSERT_TRUE(CreateDirectoryW(whole.c_str(), nullptr));
  std::unique_ptr<platform::Directory> deep;
  // Opened by its 250-byte relative name. The full paths of the files under it pass MAX_PATH, so
  // create, write, rename, status and remove must all work through the Directory.
  ASSERT_TRUE(platform::open_directory(name, &deep).ok());
  std::unique_ptr<platform::OutputFile> file;
  ASSERT_TRUE(deep->create_new("a.png", &file).ok());
  EXPECT_TRUE(file->write("x").ok());
  EXPECT_TRUE(file->close().ok());
  EXPECT_TRUE(deep->rename_no_replace("a.png", "b.png").ok());
  EXPECT_EQ(deep->status("b.png").size, 1);
  EXPECT_TRUE(deep->remove_file("b.png").ok());
  EXPECT_FALSE(deep->exists("b.png"));
  deep.reset();
  EXPECT_TRUE(RemoveDirectoryW(whole.c_str()));
}

// split_path keeps a drive with its directory. A rooted path's directory ends in '/', and
// separators are given as '/'. A drive-relative path keeps "c:" or "C:dir". A Shift-JIS name after
// the drive stays whole despite its "\\" byte.
TEST(Win32Paths, DrivesStayDrives) {
  struct Case {
    std::string path, dir, file;
  } cases[] = {
      {"C:\\a.png", "C:/", "a.png"},
      {"C:/a.png", "C:/", "a.png"},
      {"c:a.png", "c:", "a.png"},
      {"C:\\dir\\a.png", "C:/dir", "a.png"},
      {"C:dir\\a.png", "C:dir", "a.png"},
      {"\\a.png", "/", "a.png"},
      {"C:" + HYOU + ".png", "C:", HYOU + ".png"},
  };
  for (const Case& c : cases) {
    std::string dir, file;
    platform::split_path(c.path, platform::path_syntax(), platform::Encoding::ShiftJis, &dir,
                         &file);
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(file, c.file) << c.path;
  }
}

// program_path is given a made-up argv[0]; the expected name comes from the running executable.
TEST(Win32Program, NameFromTheRunningModule) {
  // Whatever argv[0] says, the program's file names it.
  EXPECT_EQ(platform::program_name_of(platform::program_path("whatever"), platform::path_syntax(),
                                      platform::Encoding::ShiftJis),
            "unit_tests");
}

// Text for the JSON output, from the active code page (932 in the test
// suite): characters converted to UTF-8, bytes that are no text of it
// refused whole, leaving the output as it was.
TEST(TextAsUtf8, ConvertsFromTheCodePageStrictly) {
  if (platform::name_code_page() != 932) GTEST_SKIP() << "not code page 932";
  struct Case {
    std::string bytes;
    bool converted;
    std::string utf8;
  };
  const Case cases[] = {
      {"plain \"text\"\n", true, "plain \"text\"\n"},
      {"\x83\x4a\x83\x81\x83\x89", true, "\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9"},
      {"\x83\x5c.jpg", true, "\xE3\x82\xBD.jpg"},  // a second byte that is a backslash
      {"\xB1", true, "\xEF\xBD\xB1"},              // half-width katakana
      {"\x83.jpg", false, "kept"},                 // a lead byte cut short
      {"ab\x83", false, "kept"},
  };
  // Each case starts from "kept". A converted case must replace it with the UTF-8 text, and a case
  // with a lead byte missing its trail byte must return false and leave "kept" unchanged.
  for (const Case& c : cases) {
    std::string out = "kept";
    EXPECT_EQ(platform::text_as_utf8(c.bytes, &out), c.converted) << c.bytes;
    EXPECT_EQ(out, c.utf8) << c.bytes;
  }
}
