/*
 * Tests DirectoryWalk with an opener that looks paths up in a map of identities, records each
 * successful open, and fails any other path with ENOENT. Messages go to an anonymous temporary
 * file that err() reads back.
 */
#include "driver/directory_walk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "platform/memory_directory.h"

namespace {

using platform::testing::MemoryDirectory;

// Directories by the paths that name them: spellings of one directory
// share its identity; the opened ones are counted.
class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the temporary file the Console has nowhere to write, so the test is skipped.
    if (err_ == nullptr) GTEST_SKIP() << "no anonymous files here";
    // "sub", "./sub" and "sub/" share the identity {1, 2}, so the walk must treat them as one
    // directory.
    ids_ = {{"", {1, 1}}, {"sub", {1, 2}}, {"./sub", {1, 2}}, {"sub/", {1, 2}}, {"other", {1, 3}}};
  }
  void TearDown() override {
    if (err_ != nullptr) std::fclose(err_);
  }
  DirectoryWalk walk(bool say_failures) {
    return DirectoryWalk(
        console_, say_failures,
        [this](const std::string& path, std::unique_ptr<platform::Directory>* out) {
          auto it = ids_.find(path);
          if (it == ids_.end()) return platform::failure(ENOENT);
          opened_.push_back(path);
          *out = std::make_unique<MemoryDirectory>(it->second);
          return platform::Result::done();
        });
  }
  // The file is flushed and rewound, so each call returns everything written since the test began,
  // not just the newest message.
  std::string err() {
    std::fflush(err_);
    std::rewind(err_);
    std::string bytes;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, err_)) bytes.append(buf, n);
    return bytes;
  }

  std::map<std::string, platform::DirectoryId> ids_;
  std::vector<std::string> opened_;
  std::FILE* err_ = std::tmpfile();
  Console console_{stdout, err_};
};

TEST_F(WalkTest, OneDirectoryWhileItsWordsFollowEachOther) {
  DirectoryWalk w = walk(true);
  PictureDirectory* sub = w.enter("sub");
  ASSERT_NE(sub, nullptr);
  // The same spelling is not opened at all. "./sub" and "sub/" are opened, then matched by
  // identity, as opened_ below shows.
  EXPECT_EQ(w.enter("sub"), sub);  // the same spelling is not opened again
  EXPECT_EQ(w.enter("./sub"), sub);
  EXPECT_EQ(w.enter("sub/"), sub);
  EXPECT_EQ(sub->path(), "sub");  // the first spelling names it
  PictureDirectory* other = w.enter("other");
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->id() == (platform::DirectoryId{1, 3}));
  // Met again later, a directory is opened again.
  PictureDirectory* again = w.enter("./sub");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->path(), "./sub");
  EXPECT_EQ(opened_, (std::vector<std::string>{"sub", "./sub", "sub/", "other", "./sub"}));
  EXPECT_EQ(err(), "");
}

TEST_F(WalkTest, TheTemplateAnswerStaysWithTheDirectory) {
  DirectoryWalk w = walk(true);
  w.enter("sub")->template_answer = false;
  w.enter("other")->template_answer = true;
  // A directory given no answer has none, and it takes none from other directories.
  EXPECT_EQ(w.enter("")->template_answer, std::nullopt);
  EXPECT_EQ(w.enter("./sub")->template_answer, false);
  EXPECT_EQ(w.enter("other")->template_answer, true);
}

TEST_F(WalkTest, ADirectoryThatCannotBeOpenedIsSaidOnce) {
  DirectoryWalk w = walk(true);
  const std::string said = "nodir: " + platform::failure(ENOENT).text + "\n";
  EXPECT_EQ(w.enter("nodir"), nullptr);
  // The second failure opens again but says nothing, because failed_ already holds "nodir". Even
  // after another directory, "nodir" is not said again.
  EXPECT_EQ(w.enter("nodir"), nullptr);
  EXPECT_NE(w.enter("sub"), nullptr);
  EXPECT_EQ(w.enter("nodir"), nullptr);
  EXPECT_EQ(err(), said);

  // Info mode says its words are no pictures instead.
  DirectoryWalk quiet = walk(false);
  EXPECT_EQ(quiet.enter("nodir"), nullptr);
  // err() still returns only the first message, so the quiet walk wrote nothing.
  EXPECT_EQ(err(), said);
}

}  // namespace
