/*
 * Tests TreeWalk against a tree held in a map and served by a fake lister. A path missing from the
 * map fails as EACCES. The fake lister counts its calls, and messages go to a temporary file that
 * err() reads back. Each test builds directories with add, runs walk, and compares the
 * "<dir>|<name>" strings it collects.
 */
#include "driver/tree_walk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>

namespace {

using platform::DirectoryEntry;
using platform::DirectoryId;
using platform::EntryKind;

// A tree in memory: each directory by the path the walk spells, with its
// identity and its entries in the order a system might give them.
struct FakeDirectory {
  // Two paths with one id stand for one directory reached twice, as with a bind mount.
  DirectoryId id;
  std::vector<DirectoryEntry> entries;
};

class TreeWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // std::tmpfile can return null, and every test here checks err_'s contents.
    if (err_ == nullptr) GTEST_SKIP() << "no anonymous files here";
  }
  void TearDown() override {
    if (err_ != nullptr) std::fclose(err_);
  }

  void add(const std::string& path, std::vector<DirectoryEntry> entries) {
    // The second half rises with each add, so every added path gets a new identity.
    tree_[path] = {DirectoryId{1, ++next_id_}, std::move(entries)};
  }

  // Every path the walk gives, as "<dir>|<name>".
  std::vector<std::string> walk(const std::string& root, TreeWalk::NameTest take = nullptr,
                                TreeWalk::NameTest reserved = nullptr) {
    // listed_ counts every listing, so a test can prove that a passed-over directory was never
    // listed.
    TreeWalk w(
        root, std::move(take), std::move(reserved), console_,
        [this](const std::string& path, std::vector<DirectoryEntry>* entries, DirectoryId* id) {
          ++listed_;
          auto it = tree_.find(path);
          if (it == tree_.end()) return platform::failure(EACCES);
          *entries = it->second.entries;
          *id = it->second.id;
          return platform::Result::done();
        });
    std::vector<std::string> found;
    std::string dir, name;
    while (w.next(&dir, &name)) found.push_back(dir + "|" + name);
    failed_ = w.failed();
    return found;
  }
  // Flushes and rewinds the stream, then returns everything written to it since the fixture was
  // made.
  std::string err() {
    std::fflush(err_);
    std::rewind(err_);
    std::string bytes;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, err_)) bytes.append(buf, n);
    return bytes;
  }

  std::map<std::string, FakeDirectory> tree_;
  uint64_t next_id_ = 0;
  int listed_ = 0;
  bool failed_ = false;  // the last walk's failed()
  // Declared before console_, so it is already opened when console_ is built from it.
  std::FILE* err_ = std::tmpfile();
  Console console_{stdout, err_};
};

DirectoryEntry file(const std::string& name) { return {name, EntryKind::File, false}; }
DirectoryEntry dir(const std::string& name) { return {name, EntryKind::Directory, false}; }

// Byte order puts "B.png", then "a.png", then "z.png", then the high-byte name. The files of each
// directory come before its subdirectories, and "a" with its "deep" comes before "b".
TEST_F(TreeWalkTest, FilesInByteOrderThenSubdirectoriesDepthFirst) {
  add("top", {dir("b"), file("z.png"), dir("a"), file("B.png"), file("\xE9.png"), file("a.png")});
  add("top/a", {file("2.png"), dir("deep"), file("1.png")});
  add("top/a/deep", {file("x.png")});
  add("top/b", {file("y.png")});
  EXPECT_EQ(walk("top"), (std::vector<std::string>{"top|B.png", "top|a.png", "top|z.png",
                                                   "top|\xE9.png", "top/a|1.png", "top/a|2.png",
                                                   "top/a/deep|x.png", "top/b|y.png"}));
  EXPECT_EQ(err(), "");
}

TEST_F(TreeWalkTest, RootSpellings) {
  add("", {file("a.png"), dir("sub")});
  add("sub", {file("b.png")});
  add("sub/", {file("b.png"), dir("c")});
  add("sub/c", {file("d.png")});
  // The start directory's files come back with dir "", and its subdirectory is joined as plain
  // "sub".
  EXPECT_EQ(walk(""), (std::vector<std::string>{"|a.png", "sub|b.png"}));
  // "sub/" is a separate map entry from "sub". The walk keeps the root's spelling and adds exactly
  // one slash below it.
  EXPECT_EQ(walk("sub/"), (std::vector<std::string>{"sub/|b.png", "sub/c|d.png"}));
}

TEST_F(TreeWalkTest, PassesOverWhatIsNoPictureOfTheTree) {
  add("t", {file(".dot.png"),
            dir(".git"),
            {"hidden.png", EntryKind::File, true},
            {"hidden", EntryKind::Directory, true},
            {"link", EntryKind::Link, false},
            {"fifo", EntryKind::Other, false},
            file("zarizo.CNT"),
            file("kept.png"),
            dir("sub")});
  add("t/.git", {file("no.png")});
  add("t/hidden", {file("no.png")});
  add("t/sub", {file("zarizo.CNT"), file("in.png")});
  auto reserved = [](std::string_view name) { return name == "zarizo.CNT"; };
  // The reserved name is dropped in "t" and in "t/sub" alike.
  EXPECT_EQ(walk("t", nullptr, reserved), (std::vector<std::string>{"t|kept.png", "t/sub|in.png"}));
  // Only "t" and "t/sub" are listed: ".git" and the hidden directory are never opened.
  EXPECT_EQ(listed_, 2);
}

TEST_F(TreeWalkTest, NamedDotDirectoryIsWalked) {
  add(".photos", {file("a.png")});
  EXPECT_EQ(walk(".photos"), (std::vector<std::string>{".photos|a.png"}));
}

TEST_F(TreeWalkTest, WildcardFiltersTheFilesOfEveryDirectory) {
  add("", {file("a.jpg"), file("b.png"), dir("sub")});
  add("sub", {file("c.JPG"), file("d.gif"), dir("e.jpg")});
  add("sub/e.jpg", {file("f.jpg")});
  auto jpg = [](std::string_view name) { return platform::wildcard_match("*.jpg", name); };
  // The test applies to files only. The subdirectory "e.jpg" is walked by its own right, "d.gif"
  // in "sub" is dropped, and "c.JPG" is taken.
  EXPECT_EQ(walk("", jpg), (std::vector<std::string>{"|a.jpg", "sub|c.JPG", "sub/e.jpg|f.jpg"}));
}

TEST_F(TreeWalkTest, UnreadableDirectoryIsSaidOnceAndTheWalkGoesOn) {
  // "locked" has no map entry, so listing it fails with EACCES.
  add("t", {dir("a"), dir("locked"), dir("z")});
  add("t/a", {file("1.png")});
  add("t/z", {file("2.png")});
  EXPECT_EQ(walk("t"), (std::vector<std::string>{"t/a|1.png", "t/z|2.png"}));
  // The message is the path, then ": ", then the error text, said once.
  EXPECT_EQ(err(), "t/locked: " + platform::error_text(EACCES) + "\n");
  EXPECT_TRUE(failed_);
}

TEST_F(TreeWalkTest, DirectoryAlreadyOnThePathIsNotWalkedAgain) {
  add("t", {file("a.png"), dir("bind"), dir("x")});
  add("t/x", {file("b.png")});
  // A bind mount of t inside itself: the same directory under another path.
  tree_["t/bind"] = {tree_["t"].id, tree_["t"].entries};
  EXPECT_EQ(walk("t"), (std::vector<std::string>{"t|a.png", "t/x|b.png"}));
  // The expected message is the Japanese text this console reports in.
  EXPECT_EQ(err(), "t/bind: " +
                       std::string(message_text(Language::Japanese, MessageId::DirectoryMetTwice)) +
                       "\n");
  EXPECT_TRUE(failed_);
}

// "t/a" has no subdirectories, so its level is popped before "t/b" is entered. The equal ids never
// meet on the path.
TEST_F(TreeWalkTest, SiblingsWithOneIdentityAreBothWalked) {
  // Met twice, but not on the path: two bind mounts of one directory side
  // by side are walked each.
  add("t", {dir("a"), dir("b")});
  add("t/a", {file("1.png")});
  tree_["t/b"] = tree_["t/a"];
  EXPECT_EQ(walk("t"), (std::vector<std::string>{"t/a|1.png", "t/b|1.png"}));
  EXPECT_EQ(err(), "");
  EXPECT_FALSE(failed_);
}

TEST_F(TreeWalkTest, DeepWideAndOddTrees) {
  // 200 levels of nesting.
  std::string path = "d";
  for (int i = 0; i < 200; ++i) {
    // Every level has one file "f" and one subdirectory "n". The innermost directory, added empty,
    // gives nothing, which leaves 200 files.
    add(path, {dir("n"), file("f")});
    path += "/n";
  }
  add(path, {});
  std::vector<std::string> deep = walk("d");
  ASSERT_EQ(deep.size(), 200u);
  // The last file is the one in the directory just above the innermost, so the final "/n" is cut
  // off its path.
  EXPECT_EQ(deep.back(), path.substr(0, path.size() - 2) + "|f");

  // 10,000 entries in one directory, given in reverse.
  std::vector<DirectoryEntry> many;
  for (int i = 9999; i >= 0; --i) {
    char name[16];
    // The names are given from 09999 down, and sorting gives back 00000 first.
    std::snprintf(name, sizeof name, "%05d.png", i);
    many.push_back(file(name));
  }
  add("wide", many);
  std::vector<std::string> wide = walk("wide");
  ASSERT_EQ(wide.size(), 10000u);
  EXPECT_EQ(wide.front(), "wide|00000.png");
  EXPECT_EQ(wide.back(), "wide|09999.png");

  // Names with every byte from 0x01 to 0xFF but "/" and ".", each as a
  // file and a directory.
  std::vector<DirectoryEntry> odd;
  std::vector<std::string> expected;
  for (int b = 1; b <= 0xFF; ++b) {
    // '/' cannot appear in a name. A name starting with '.' would be passed over. That leaves 253
    // byte values.
    if (b == '/' || b == '.') continue;
    std::string name = std::string(1, static_cast<char>(b)) + "x";
    odd.push_back(file(name));
    odd.push_back(dir(name + "d"));
    add("odd/" + name + "d", {file("in")});
  }
  add("odd", odd);
  std::vector<std::string> got = walk("odd");
  ASSERT_EQ(got.size(), 2u * 253);
  EXPECT_EQ(got[0], "odd|\x01x");
  // Indices 0 to 252 are the 253 files of "odd" in byte order. The "in" file of each subdirectory
  // follows in the same order.
  EXPECT_EQ(got[252], "odd|\xFFx");
  EXPECT_EQ(got[253], "odd/\x01xd|in");
  EXPECT_EQ(got.back(), "odd/\xFFxd|in");
}

TEST(JoinPath, OneSlashBetween) {
  // Covers the empty directory, no slash, a trailing slash, and a root of just "/".
  EXPECT_EQ(join_path("", "a.png"), "a.png");
  EXPECT_EQ(join_path("sub", "a.png"), "sub/a.png");
  EXPECT_EQ(join_path("sub/", "a.png"), "sub/a.png");
  EXPECT_EQ(join_path("/", "a.png"), "/a.png");
}

}  // namespace
