#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_file.h"
#include "platform/platform.h"

namespace {

// A scratch directory, opened as the program opens its directories; the
// test reaches its files by their full paths.
class InScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/platform-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    ASSERT_TRUE(platform::open_directory(dir_, &files_).ok());
  }
  void TearDown() override {
    files_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream f(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  std::string dir_;
  std::unique_ptr<platform::Directory> files_;
};

}  // namespace

TEST_F(InScratchDir, RenameNeverReplacesAnExistingFile) {
  write("old", "picture");
  write("taken", "someone else's");
  platform::Result r = files_->rename_no_replace("old", "taken");
  EXPECT_TRUE(platform::is_exists_error(r));
  EXPECT_EQ(r.text, std::strerror(EEXIST));
  EXPECT_EQ(read("old"), "picture");
  EXPECT_EQ(read("taken"), "someone else's");

  EXPECT_TRUE(files_->rename_no_replace("old", "new").ok());
  EXPECT_FALSE(files_->exists("old"));
  EXPECT_EQ(read("new"), "picture");
}

TEST_F(InScratchDir, InputFileSeesTheWholeFile) {
  write("empty", "");
  write("data", "0123456789");
  platform::ReadBuffer buffer;
  platform::InputFile file;
  platform::FileStatus st;
  EXPECT_FALSE(file.open(*files_, "missing", &st, &buffer).ok());
  EXPECT_FALSE(st.exists);
  ASSERT_TRUE(file.open(*files_, "empty", &st, &buffer).ok());
  EXPECT_EQ(file.size(), 0u);
  ASSERT_TRUE(file.open(*files_, "data", &st, &buffer).ok());
  ASSERT_EQ(file.size(), 10u);
  EXPECT_EQ(st.size, 10);
  EXPECT_TRUE(st.regular);
  EXPECT_EQ(file.data()[9], '9');
  std::filesystem::create_directory(path("sub"));
  EXPECT_FALSE(file.open(*files_, "sub", &st, &buffer).ok());
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(file.open(*files_, "pipe", &st, &buffer).ok());  // refused at once, not waited on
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
    ASSERT_TRUE(file.open(*files_, c.name, &st, &buffer).ok()) << c.name;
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
  ASSERT_TRUE(file.open(*files_, "shrinks", &st, &buffer).ok());
  std::vector<size_t> sizes;
  std::string last;
  file.read([&](const unsigned char* data, size_t n) {
    sizes.push_back(n);
    if (sizes.size() == 1) std::filesystem::resize_file(path("shrinks"), kept);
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
  std::unique_ptr<platform::OutputFile> file;
  EXPECT_TRUE(platform::is_exists_error(files_->create_new("taken", &file)));
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(read("taken"), "keep");
  ASSERT_TRUE(files_->create_new("new", &file).ok());
  EXPECT_TRUE(file->write("abc").ok());
  EXPECT_TRUE(file->close().ok());
  EXPECT_EQ(read("new"), "abc");
  std::string bytes;
  EXPECT_TRUE(files_->read_file("new", &bytes).ok());
  EXPECT_EQ(bytes, "abc");
  EXPECT_FALSE(files_->read_file("missing", &bytes).ok());
}

TEST_F(InScratchDir, ADirectoryIsItsIdentityNotItsSpelling) {
  std::filesystem::create_directories(path("sub"));
  std::filesystem::create_directories(path("other"));
  std::unique_ptr<platform::Directory> sub, again, other;
  ASSERT_TRUE(platform::open_directory(path("sub"), &sub).ok());
  for (const char* spelling : {"sub/", "./sub", "other/../sub", "sub//"}) {
    ASSERT_TRUE(platform::open_directory(path(spelling), &again).ok()) << spelling;
    EXPECT_TRUE(again->id() == sub->id()) << spelling;
  }
  ASSERT_TRUE(platform::open_directory(path("other"), &other).ok());
  EXPECT_FALSE(other->id() == sub->id());
  write("file", "x");
  platform::Result r = platform::open_directory(path("file"), &other);
  EXPECT_EQ(r.error, ENOTDIR);
  EXPECT_EQ(other, nullptr);
  r = platform::open_directory(path("missing"), &other);
  EXPECT_EQ(r.error, ENOENT);
  EXPECT_EQ(r.text, std::strerror(ENOENT));
}

TEST_F(InScratchDir, NamesAreFoundInTheDirectoryWhereverItMoves) {
  std::filesystem::create_directories(path("a/b"));
  std::unique_ptr<platform::Directory> b;
  ASSERT_TRUE(platform::open_directory(path("a/b"), &b).ok());
  std::filesystem::rename(path("a"), path("moved"));
  std::unique_ptr<platform::OutputFile> file;
  ASSERT_TRUE(b->create_new("x", &file).ok());
  EXPECT_TRUE(file->write("12345").ok());
  EXPECT_TRUE(b->rename_replace("x", "yy").ok());
  EXPECT_EQ(read("moved/b/yy"), "12345");
  EXPECT_EQ(b->status("yy").size, 5);
  EXPECT_TRUE(b->usable().ok());
  EXPECT_EQ(b->names_with_prefix("y"), std::vector<std::string>{"yy"});
  EXPECT_TRUE(b->remove_file("yy").ok());
  EXPECT_FALSE(b->exists("yy"));

  // Removed, the directory is no longer usable, and says why.
  std::filesystem::remove_all(path("moved"));
  platform::Result r = b->usable();
  EXPECT_EQ(r.error, ENOENT);
  EXPECT_EQ(r.text, std::strerror(ENOENT));
  EXPECT_FALSE(b->create_new("z", &file).ok());
}
