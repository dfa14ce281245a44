#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input_file.h"
#include "platform/platform.h"

namespace {

class InScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/platform-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    ASSERT_TRUE(start_.save().ok());
    ASSERT_TRUE(platform::change_dir(dir_).ok());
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
  platform::Result r = platform::rename_no_replace("old", "taken");
  EXPECT_TRUE(platform::is_exists_error(r));
  EXPECT_EQ(r.text, std::strerror(EEXIST));
  EXPECT_EQ(read("old"), "picture");
  EXPECT_EQ(read("taken"), "someone else's");

  EXPECT_TRUE(platform::rename_no_replace("old", "new").ok());
  EXPECT_FALSE(platform::entry_exists("old"));
  EXPECT_EQ(read("new"), "picture");
}

TEST_F(InScratchDir, InputFileSeesTheWholeFile) {
  write("empty", "");
  write("data", "0123456789");
  platform::ReadBuffer buffer;
  platform::InputFile file;
  platform::FileStatus st;
  EXPECT_FALSE(file.open("missing", &st, &buffer).ok());
  EXPECT_FALSE(st.exists);
  ASSERT_TRUE(file.open("empty", &st, &buffer).ok());
  EXPECT_EQ(file.size(), 0u);
  ASSERT_TRUE(file.open("data", &st, &buffer).ok());
  ASSERT_EQ(file.size(), 10u);
  EXPECT_EQ(st.size, 10);
  EXPECT_TRUE(st.regular);
  EXPECT_EQ(file.data()[9], '9');
  std::filesystem::create_directory("sub");
  EXPECT_FALSE(file.open("sub", &st, &buffer).ok());
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_FALSE(file.open("pipe", &st, &buffer).ok());  // refused at once, not waited on
}

// Bytes that tell every position apart, so that a stale byte shows.
std::string numbered_bytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed) >> 3);
  return bytes;
}

TEST_F(InScratchDir, InputFileSmallReadLargeMappedInAnyOrder) {
  const size_t T = platform::InputFile::MAP_THRESHOLD;
  struct Case {
    const char* name;
    size_t size;
  } cases[] = {{"big", 3 * T + 17}, {"small", 1000}, {"tiny", 3},  {"edge", T - 1}, {"at", T},
               {"small2", 999},     {"big2", T + 5}, {"empty", 0}, {"mid", T / 2}};
  unsigned seed = 0;
  for (const Case& c : cases) write(c.name, numbered_bytes(c.size, ++seed));
  platform::ReadBuffer buffer;  // one buffer for all, as a run uses it
  seed = 0;
  for (const Case& c : cases) {
    platform::InputFile file;
    platform::FileStatus st;
    ASSERT_TRUE(file.open(c.name, &st, &buffer).ok()) << c.name;
    std::string seen;
    int calls = 0;
    file.read([&](const unsigned char* data, size_t size) {
      ++calls;
      seen.assign(reinterpret_cast<const char*>(data), size);
    });
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_TRUE(seen == numbered_bytes(c.size, ++seed)) << c.name;
  }
}

TEST_F(InScratchDir, MappedFileCutShortWhileReadIsReadAgainAsItNowIs) {
  // Large enough to be mapped; cut to a size inside its second page from
  // the reader itself, so that the cut comes at a known point of the read.
  const size_t size = platform::InputFile::MAP_THRESHOLD * 2;
  const size_t kept = 5000;
  std::string bytes = numbered_bytes(size, 7);
  write("shrinks", bytes);
  platform::ReadBuffer buffer;
  platform::InputFile file;
  platform::FileStatus st;
  ASSERT_TRUE(file.open("shrinks", &st, &buffer).ok());
  std::vector<size_t> sizes;
  std::string last;
  file.read([&](const unsigned char* data, size_t n) {
    sizes.push_back(n);
    if (sizes.size() == 1) std::filesystem::resize_file("shrinks", kept);
    // Touches every byte, those past the new end too on the first pass.
    std::string seen(reinterpret_cast<const char*>(data), n);
    last = seen;
  });
  EXPECT_EQ(sizes, (std::vector<size_t>{size, kept}));
  EXPECT_TRUE(last == bytes.substr(0, kept));
  EXPECT_EQ(st.size, static_cast<int64_t>(size));  // the status as it was opened
}

TEST_F(InScratchDir, OutputFileIsCreatedOnlyWhenNew) {
  write("taken", "keep");
  platform::OutputFile file;
  EXPECT_TRUE(platform::is_exists_error(file.create_new("taken")));
  EXPECT_EQ(read("taken"), "keep");
  ASSERT_TRUE(file.create_new("new").ok());
  EXPECT_TRUE(file.write("abc").ok());
  EXPECT_TRUE(file.close().ok());
  EXPECT_EQ(read("new"), "abc");
  std::string bytes;
  EXPECT_TRUE(platform::read_file("new", &bytes).ok());
  EXPECT_EQ(bytes, "abc");
  EXPECT_FALSE(platform::read_file("missing", &bytes).ok());
}

TEST_F(InScratchDir, ReturnsToTheSavedDirectory) {
  platform::SavedDirectory here;
  ASSERT_TRUE(here.save().ok());
  std::filesystem::create_directories("a/b");
  ASSERT_TRUE(platform::change_dir("a/b").ok());
  std::filesystem::remove_all(std::filesystem::current_path().parent_path().parent_path() / "a");
  // The directory left behind is gone; the saved one is still reachable.
  ASSERT_TRUE(here.restore().ok());
  std::string cwd;
  ASSERT_TRUE(platform::get_cwd(&cwd).ok());
  EXPECT_EQ(std::filesystem::path(cwd), std::filesystem::canonical(dir_));
}
