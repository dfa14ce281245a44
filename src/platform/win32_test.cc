#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "platform/input_file.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace {

// "表" in Shift-JIS: its second byte is "\\".
const std::string HYOU = "\x95\x5c";

class InScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = platform::testing::make_temp_dir("platform-test");
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(start_.save().ok());
    ASSERT_TRUE(platform::change_dir(dir_).ok());
  }
  void TearDown() override {
    start_.restore();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static void write(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static std::string read(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::read_file(name, &bytes).ok()) << name;
    return bytes;
  }

  std::string dir_;
  platform::SavedDirectory start_;
};

}  // namespace

TEST_F(InScratchDir, RenamesReplaceOnlyWhenAskedTo) {
  write("old", "picture");
  write("taken", "someone else's");
  platform::Result r = platform::rename_no_replace("old", "taken");
  EXPECT_TRUE(platform::is_exists_error(r));
  EXPECT_FALSE(r.text.empty());
  EXPECT_EQ(read("old"), "picture");
  EXPECT_EQ(read("taken"), "someone else's");
  EXPECT_TRUE(platform::rename_no_replace("old", "new").ok());
  EXPECT_FALSE(platform::entry_exists("old"));

  write("counter.tmp", "rewritten");
  EXPECT_TRUE(platform::rename_replace("counter.tmp", "new").ok());
  EXPECT_EQ(read("new"), "rewritten");
}

TEST_F(InScratchDir, CreatedFilesNeverReplaceOnes) {
  // The C runtime ignores the "x" of fopen's "wbx": the platform must not.
  write("U20020305143007.BAT", "earlier run");
  platform::OutputFile file;
  EXPECT_TRUE(platform::is_exists_error(file.create_new("U20020305143007.BAT")));
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(read("U20020305143007.BAT"), "earlier run");
  ASSERT_TRUE(file.create_new("new").ok());
  EXPECT_TRUE(file.write("a\r\nb\n\x1a").ok());
  EXPECT_TRUE(file.close().ok());
  EXPECT_EQ(read("new"), "a\r\nb\n\x1a");  // raw bytes, no newline translation
}

TEST_F(InScratchDir, DeviceNamesAreRefusedAtOnce) {
  platform::InputFile file;
  platform::ReadBuffer buffer;
  platform::FileStatus st;
  std::string bytes;
  for (const char* name :
       {"NUL", "nul.png", "aux.png", "CON", "com1.jpg", "LPT9", "sub\\prn.gif", "CONIN$"}) {
    EXPECT_FALSE(file.open(name, &st, &buffer).ok()) << name;
    EXPECT_FALSE(st.exists) << name;
    EXPECT_FALSE(platform::file_status(name).exists) << name;
    EXPECT_FALSE(platform::read_file(name, &bytes).ok()) << name;
  }
  platform::OutputFile out;
  EXPECT_FALSE(out.create_new("aux.html").ok());
  // Names that only begin like devices are files.
  write("console.png", "x");
  EXPECT_TRUE(file.open("console.png", &st, &buffer).ok());
  EXPECT_TRUE(st.regular);
}

TEST_F(InScratchDir, InputFileSeesTheWholeFileAndNoDirectory) {
  write("empty", "");
  write("data", "0123456789");
  platform::InputFile file;
  platform::ReadBuffer buffer;
  platform::FileStatus st;
  EXPECT_FALSE(file.open("missing", &st, &buffer).ok());
  ASSERT_TRUE(file.open("empty", &st, &buffer).ok());
  EXPECT_EQ(file.size(), 0u);
  ASSERT_TRUE(file.open("data", &st, &buffer).ok());
  ASSERT_EQ(file.size(), 10u);
  EXPECT_EQ(st.size, 10);
  EXPECT_EQ(file.data()[9], '9');
  std::filesystem::create_directory("sub");
  EXPECT_FALSE(file.open("sub", &st, &buffer).ok());
  EXPECT_TRUE(st.exists);
  EXPECT_FALSE(st.regular);
}

TEST_F(InScratchDir, FileTimeOnTheTwoSecondGridAndReadOnlyAttribute) {
  write("a.jpg", "x");
  ASSERT_TRUE(platform::set_modified_time("a.jpg", 1015331697).ok());  // an odd second
  EXPECT_EQ(platform::file_status("a.jpg").modified, 1015331696);
  ASSERT_TRUE(platform::set_writable("a.jpg", false).ok());
  EXPECT_FALSE(platform::file_status("a.jpg").writable);
  EXPECT_NE(GetFileAttributesA("a.jpg") & FILE_ATTRIBUTE_READONLY, 0u);
  ASSERT_TRUE(platform::set_writable("a.jpg", true).ok());
  EXPECT_TRUE(platform::file_status("a.jpg").writable);
}

TEST_F(InScratchDir, WildcardsInDirectoryOrderWithPrefixes) {
  for (const char* name : {"b.PNG", "a.png", "c.txt", ".dot.png"}) write(name, "x");
  write("hidden.png", "x");
  SetFileAttributesA("hidden.png", FILE_ATTRIBUTE_HIDDEN);
  std::filesystem::create_directory("d.png");
  // Directory order: wine lists a directory sorted regardless of letter
  // case, NTFS too; other file systems may differ, so the order is sorted here.
  std::vector<std::string> found = platform::expand_wildcard("*.png", platform::Encoding::ShiftJis);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"a.png", "b.PNG"}));
  found = platform::expand_wildcard(dir_ + "\\?.txt", platform::Encoding::ShiftJis);
  EXPECT_EQ(found, std::vector<std::string>{dir_ + "\\c.txt"});
  EXPECT_EQ(platform::expand_wildcard("*.gif", platform::Encoding::ShiftJis),
            std::vector<std::string>{"*.gif"});
  const std::string drive = dir_.substr(0, platform::drive_length(dir_));
  if (!drive.empty()) {
    // "C:*.txt": the drive's current directory, the drive kept in front.
    EXPECT_EQ(platform::expand_wildcard(drive + "*.txt", platform::Encoding::ShiftJis),
              std::vector<std::string>{drive + "c.txt"});
  }
}

TEST_F(InScratchDir, ShiftJisNamesUnderCodePage932) {
  if (platform::name_encoding() != platform::Encoding::ShiftJis)
    GTEST_SKIP() << "the code page is " << GetACP() << ", not 932 (wine: LC_ALL=ja_JP.UTF-8)";
  ASSERT_TRUE(platform::testing::make_directory(HYOU));
  write(HYOU + "\\" + HYOU + ".png", "x");
  EXPECT_EQ(platform::expand_wildcard(HYOU + "\\?.png", platform::Encoding::ShiftJis),
            std::vector<std::string>{HYOU + "\\" + HYOU + ".png"});
  ASSERT_TRUE(platform::change_dir(HYOU).ok());
  platform::FileStatus st;
  platform::InputFile file;
  platform::ReadBuffer buffer;
  EXPECT_TRUE(file.open(HYOU + ".png", &st, &buffer).ok());
}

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

TEST(Win32Program, NameFromTheRunningModule) {
  // Whatever argv[0] says, the program's file names it.
  EXPECT_EQ(platform::program_name_of(platform::program_path("whatever"), platform::path_syntax(),
                                      platform::Encoding::ShiftJis),
            "unit_tests");
}
