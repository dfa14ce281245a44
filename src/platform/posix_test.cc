#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/mapped_file.h"
#include "platform/platform.h"

namespace {

class InScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/platform-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    ASSERT_TRUE(start_.save());
    ASSERT_TRUE(platform::change_dir(dir_));
  }
  void TearDown() override {
    start_.restore();
    std::filesystem::remove_all(dir_);
  }
  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  std::string dir_;
  platform::SavedDirectory start_;
};

}  // namespace

TEST_F(InScratchDir, RenameNeverReplacesAnExistingFile) {
  write("old", "picture");
  write("taken", "someone else's");
  errno = 0;
  EXPECT_FALSE(platform::rename_no_replace("old", "taken"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(read("old"), "picture");
  EXPECT_EQ(read("taken"), "someone else's");

  EXPECT_TRUE(platform::rename_no_replace("old", "new"));
  EXPECT_FALSE(platform::entry_exists("old"));
  EXPECT_EQ(read("new"), "picture");
}

TEST_F(InScratchDir, MappedFileSeesTheWholeFile) {
  write("empty", "");
  write("data", "0123456789");
  platform::MappedFile file;
  EXPECT_FALSE(file.open("missing"));
  ASSERT_TRUE(file.open("empty"));
  EXPECT_EQ(file.size(), 0u);
  ASSERT_TRUE(file.open("data"));
  ASSERT_EQ(file.size(), 10u);
  EXPECT_EQ(file.data()[9], '9');
  std::filesystem::create_directory("sub");
  EXPECT_FALSE(file.open("sub"));
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_FALSE(file.open("pipe"));  // refused at once, not waited on
}

TEST_F(InScratchDir, ReturnsToTheSavedDirectory) {
  platform::SavedDirectory here;
  ASSERT_TRUE(here.save());
  std::filesystem::create_directories("a/b");
  ASSERT_TRUE(platform::change_dir("a/b"));
  std::filesystem::remove_all(std::filesystem::current_path().parent_path().parent_path() / "a");
  // The directory left behind is gone; the saved one is still reachable.
  ASSERT_TRUE(here.restore());
  std::string cwd;
  ASSERT_TRUE(platform::get_cwd(&cwd));
  EXPECT_EQ(std::filesystem::path(cwd), std::filesystem::canonical(dir_));
}
