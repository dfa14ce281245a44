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
    // Of a large file only the head is read until the whole is asked for.
    EXPECT_EQ(file.whole(), c.size < T) << c.name;
    if (!file.whole()) {
      EXPECT_EQ(file.size(), platform::InputFile::HEAD_SIZE) << c.name;
      EXPECT_TRUE(std::string(reinterpret_cast<const char*>(file.data()), file.size()) ==
                  numbered_bytes(c.size, seed + 1).substr(0, file.size()))
          << c.name;
      ASSERT_TRUE(file.load_whole().ok()) << c.name;
    }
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
  ASSERT_TRUE(file.load_whole().ok());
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
  EXPECT_TRUE(files_->read_file("new", SIZE_MAX, &bytes).ok());
  EXPECT_EQ(bytes, "abc");
  EXPECT_FALSE(files_->read_file("missing", SIZE_MAX, &bytes).ok());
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

// A link is read through only where the caller follows links; the time and
// the write bits are never set through one, and the file it names keeps
// them.
TEST_F(InScratchDir, LinksAreFollowedOnlyForReading) {
  write("file", "bytes");
  ASSERT_EQ(chmod(path("file").c_str(), 0644), 0);
  ASSERT_EQ(symlink("file", path("link").c_str()), 0);
  struct stat before;
  ASSERT_EQ(stat(path("file").c_str(), &before), 0);
  platform::ReadBuffer buffer;
  platform::InputFile file;
  platform::FileStatus st;
  ASSERT_TRUE(file.open(*files_, "link", &st, &buffer, platform::Links::Follow).ok());
  EXPECT_EQ(file.size(), 5u);
  EXPECT_EQ(file.open(*files_, "link", &st, &buffer, platform::Links::Refuse).error,
            platform::LINK_NOT_FOLLOWED);
  std::string bytes;
  EXPECT_EQ(files_->read_file("link", SIZE_MAX, &bytes).error, platform::LINK_NOT_FOLLOWED);
  EXPECT_EQ(files_->set_modified_time("link", 1015338607).error, platform::LINK_NOT_FOLLOWED);
  EXPECT_EQ(files_->set_writable("link", false).error, platform::LINK_NOT_FOLLOWED);
  struct stat after;
  ASSERT_EQ(stat(path("file").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  // The file itself takes both.
  EXPECT_TRUE(files_->set_modified_time("file", 1015338607).ok());
  EXPECT_TRUE(files_->set_writable("file", false).ok());
  ASSERT_EQ(stat(path("file").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtime, 1015338607);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
}

// A temporary is the owner's alone until its last byte is written; then it
// gets the mode of new files. Neither it nor a new file is made through a
// link, and a file with a second name is not opened to be written in place.
TEST_F(InScratchDir, TemporariesArePrivateUntilPublished) {
  const mode_t mask = umask(022);
  std::unique_ptr<platform::OutputFile> file;
  ASSERT_TRUE(files_->create_private("temp", &file).ok());
  struct stat sb;
  ASSERT_EQ(stat(path("temp").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0600u);
  ASSERT_TRUE(file->write("count").ok());
  ASSERT_TRUE(file->publish().ok());
  ASSERT_TRUE(file->close().ok());
  ASSERT_EQ(stat(path("temp").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 07777, 0644u);
  umask(mask);

  ASSERT_EQ(symlink("target", path("link").c_str()), 0);
  EXPECT_TRUE(platform::is_exists_error(files_->create_new("link", &file)));
  EXPECT_TRUE(platform::is_exists_error(files_->create_private("link", &file)));
  EXPECT_FALSE(std::filesystem::exists(path("target")));
  write("target", "x");
  EXPECT_FALSE(files_->open_existing("link", &file).ok());
  ASSERT_EQ(link(path("target").c_str(), path("second").c_str()), 0);
  EXPECT_EQ(files_->open_existing("second", &file).error, EMLINK);
}

// A search through a mapped file goes window by window, letting go of the
// windows behind it: it stops where a search of the same bytes in memory
// stops, also at a 0xFF that ends a window (its next byte is in the next
// one), and the bytes read the same afterwards.
TEST_F(InScratchDir, MappedFileIsSearchedWindowByWindow) {
  const size_t W = platform::MappedWindows::WINDOW_SIZE;
  std::string bytes(3 * W + W / 2, '\x11');
  auto put = [&](size_t at, const char* pair) { bytes.replace(at, 2, pair, 2); };
  for (size_t at = 100; at + 2 < bytes.size(); at += 997) put(at, "\xFF\x00");
  put(W - 1, "\xFF\x00");      // a stuffed pair across the first edge
  put(2 * W - 1, "\xFF\xD0");  // a marker across the second
  put(3 * W - 2, "\xFF\xD9");  // a marker that ends a window
  bytes.back() = '\xFF';
  write("scan", bytes);
  platform::ReadBuffer buffer;
  platform::InputFile file;
  platform::FileStatus st;
  ASSERT_TRUE(file.open(*files_, "scan", &st, &buffer).ok());
  ASSERT_TRUE(file.load_whole().ok());
  ASSERT_NE(file.windows(), nullptr);
  auto stops = [](Input in) {
    std::vector<size_t> at;
    while (in.find_marker()) {
      at.push_back(in.tell());
      in.skip(1);
    }
    return at;
  };
  const auto* plain = reinterpret_cast<const unsigned char*>(bytes.data());
  std::vector<size_t> expected = stops(Input(plain, bytes.size()));
  EXPECT_EQ(expected, (std::vector<size_t>{2 * W - 1, 3 * W - 2, bytes.size() - 1}));
  file.read([&](const unsigned char* data, size_t size) {
    EXPECT_EQ(stops(Input(data, size, file.windows())), expected);
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(data), size) == bytes);
  });
}

// Wildcards: the directory's word on each entry's type, a look at the entry
// itself only for links; directories, links to them, dangling links and dot
// files left out; the names in byte order with the pattern's directory.
TEST_F(InScratchDir, WildcardsLeaveOutDirectoriesWhateverTheirEntries) {
  write("b.png", "x");
  write("a.png", "x");
  write("a.txt", "x");
  write(".dot.png", "x");
  std::filesystem::create_directory(path("dir.png"));
  std::filesystem::create_symlink("a.png", path("c.png"));
  std::filesystem::create_directory_symlink("dir.png", path("d.png"));
  std::filesystem::create_symlink("missing", path("e.png"));
  ASSERT_EQ(::mkfifo(path("f.png").c_str(), 0600), 0);
  std::string block;
  platform::expand_wildcard(dir_ + "/*.png", platform::Encoding::Utf8, &block);
  const std::string p = dir_ + "/";
  EXPECT_EQ(block,
            p + "a.png" + '\0' + p + "b.png" + '\0' + p + "c.png" + '\0' + p + "f.png" + '\0');
  block = "before";
  block += '\0';
  platform::expand_wildcard(dir_ + "/*.gif", platform::Encoding::Utf8, &block);
  EXPECT_EQ(block, std::string("before") + '\0' + dir_ + "/*.gif" + '\0');
}

// A file opened ahead of its turn is the one read when the name is still
// that file; a name replaced meanwhile, or a link, is opened again as its
// turn's settings say.
TEST_F(InScratchDir, PrefetchedFilesAreTakenOnlyWhileTheNameIsTheirs) {
  write("kept.png", "kept");
  write("replaced.png", "old");
  write("target.png", "target");
  std::filesystem::create_symlink("target.png", path("link.png"));
  for (const char* name : {"kept.png", "replaced.png", "link.png", "missing.png"})
    files_->prefetch(name, platform::PrefetchSpan::Head);
  write("replaced.png.new", "new");
  std::filesystem::rename(path("replaced.png.new"), path("replaced.png"));
  platform::ReadBuffer buffer;
  auto content = [&](const std::string& name, platform::Links links) {
    platform::InputFile file;
    platform::FileStatus st;
    platform::Result r = files_->open_input(name, links, &file, &st, &buffer);
    if (!r.ok()) return std::string("error");
    EXPECT_EQ(st.size, static_cast<int64_t>(file.size())) << name;
    return std::string(reinterpret_cast<const char*>(file.data()), file.size());
  };
  EXPECT_EQ(content("kept.png", platform::Links::Follow), "kept");
  EXPECT_EQ(content("replaced.png", platform::Links::Refuse), "new");
  EXPECT_EQ(content("link.png", platform::Links::Refuse), "error");
  EXPECT_EQ(content("link.png", platform::Links::Follow), "target");
  EXPECT_EQ(content("missing.png", platform::Links::Follow), "error");
}
