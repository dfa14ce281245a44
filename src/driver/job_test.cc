// The jobs worked in memory: pictures, counter files and undo files in
// directories that the test holds, the output in anonymous files.
#include "driver/job.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "core/messages.h"
#include "driver/html_job.h"
#include "driver/rename_job.h"
#include "driver/restore_job.h"
#include "formats/probe_test_util.h"
#include "platform/memory_directory.h"

namespace {

using platform::testing::MemoryDirectory;

// A PNG picture of that size: signature, header, one data chunk and the end.
std::string png(uint32_t width, uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  bytes += be32s(13) + "IHDR" + be32s(width) + be32s(height) +
           std::string("\x08\x02\x00\x00\x00", 5) + be32s(0);
  bytes += be32s(2) + "IDAT" + std::string("\x78\x01", 2) + be32s(0);
  bytes += be32s(0) + "IEND" + be32s(0);
  return bytes;
}

// Standard output and error of a job, in anonymous files.
struct Output {
  Output() : out(std::tmpfile()), err(std::tmpfile()), console(out, err) {}
  ~Output() {
    if (out != nullptr) std::fclose(out);
    if (err != nullptr) std::fclose(err);
  }
  bool ok() const { return out != nullptr && err != nullptr; }
  static std::string text(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string bytes;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) bytes.append(buf, n);
    return bytes;
  }
  std::string out_text() { return text(out); }
  std::string err_text() { return text(err); }

  std::FILE* out;
  std::FILE* err;
  Console console;
};

class JobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Output().ok()) GTEST_SKIP() << "no anonymous files here";
    options_.counter_file_name = "diziv.CNT";
    options_.page_file_name = "zuveve.html";
    options_.program_name = "zuveve";
    options_.name_template = "P%n.%e";
    options_.template_from_file = false;
    options_.date_source = DateSource::FileTime;
  }

  Options options_;
};

TEST_F(JobTest, RenamePlansEachNameFromTheCounterFile) {
  auto dir = std::make_shared<MemoryDirectory>();
  dir->write("a.png", png(2, 2));
  dir->write("notes.txt", "not a picture");
  dir->write("P000009.png", png(1, 1));  // fits the template: left alone, not counted
  dir->write("b.png", png(3, 3));
  dir->write("P000006.png", "taken");
  dir->write("diziv.CNT", "// mine\r\n\"P%n.%e\"\t000004\r\n");
  Output o;
  RenameJob job(options_, o.console);
  ASSERT_EQ(job.start(dir, platform::Result::done()), 0);
  PictureDirectory here("", dir);
  for (const char* name : {"a.png", "notes.txt", "P000009.png", "missing.png", "b.png"})
    EXPECT_TRUE(job.picture(&here, name, name)) << name;
  // The missing file and the taken name make the exit code 2.
  EXPECT_EQ(job.finish(), 2);
  // The taken name costs its number: the count is saved before the rename.
  EXPECT_EQ(o.out_text(), "[a.png]->[P000005.png] [b.png]->[P000006.png] ");
  EXPECT_EQ(o.err_text(), "\nmissing.png: " + platform::failure(ENOENT).text + "\n" +
                              messages::name_exists(Language::Japanese, "P000006.png").joined() +
                              "\n");
  EXPECT_EQ(dir->read("diziv.CNT"), "// mine\r\n\"P%n.%e\"\t\"-\"\t000006\t\r\n");
  EXPECT_EQ(dir->names(), (std::vector<std::string>{"P000005.png", "P000006.png", "P000009.png",
                                                    "b.png", "diziv.CNT", "notes.txt"}));
  EXPECT_EQ(dir->read("P000006.png"), "taken");
}

// A dry run makes no file-changing call and takes no lock, in a folder that
// could not be written as well; it says so once, before its first plan there.
TEST_F(JobTest, DryRunChangesNothing) {
  auto dir = std::make_shared<MemoryDirectory>();
  dir->write("a.png", png(2, 2));
  dir->write("b.png", png(3, 3));
  dir->write("P000009.png", png(1, 1));
  dir->write("diziv.CNT", "\"P%n.%e\"\t000004\r\n");
  dir->deny_entry_changes(EACCES);
  options_.dry_run = true;
  options_.make_undo = true;
  Output o;
  RenameJob job(options_, o.console);
  ASSERT_EQ(job.start(dir, platform::Result::done()), 0);
  PictureDirectory here("photos", dir);
  for (const char* name : {"P000009.png", "a.png", "b.png"})
    EXPECT_TRUE(job.picture(&here, name, name)) << name;
  EXPECT_EQ(job.finish(), 0);
  EXPECT_EQ(o.out_text(),
            "[P000009.png] its name fits the template [P%n.%e]\n"
            "[photos] the folder cannot be written; a real run would rename nothing there\n"
            "[a.png]->[P000005.png]\n[b.png]->[P000006.png]\n");
  EXPECT_EQ(o.err_text(), "");
  EXPECT_EQ(dir->changes(), 0);
  EXPECT_FALSE(dir->locked());
  EXPECT_EQ(dir->names(), (std::vector<std::string>{"P000009.png", "a.png", "b.png", "diziv.CNT"}));
}

TEST_F(JobTest, RenameRecordsEachRenameInTheUndoFileFirst) {
  auto start = std::make_shared<MemoryDirectory>(platform::DirectoryId{1, 1});
  auto sub = std::make_shared<MemoryDirectory>(platform::DirectoryId{1, 2});
  sub->write("a.png", png(2, 2));
  options_.make_undo = true;
  Output o;
  RenameJob job(options_, o.console);
  ASSERT_EQ(job.start(start, platform::Result::done()), 0);
  ASSERT_EQ(start->names().size(), 1u);
  const std::string undo = start->names()[0];
  EXPECT_EQ(undo.substr(0, 1), "U");
  PictureDirectory there("sub", sub);
  // The undo line cannot be written: the picture keeps its name.
  start->fail_changes(1, ENOSPC, true);
  EXPECT_TRUE(job.picture(&there, "a.png", "a.png"));
  EXPECT_TRUE(sub->exists("a.png"));
  start->fail_changes(0, 0);
  EXPECT_TRUE(job.picture(&there, "a.png", "a.png"));
  EXPECT_EQ(job.finish(), 2);  // the first rename failed
  EXPECT_EQ(sub->names(), (std::vector<std::string>{"P000002.png", "diziv.CNT"}));
  const std::string lines = start->read(undo);
  // One line, for the rename that was done, naming the picture's
  // directory as its word gave it; the line taken back is gone.
  const std::string line = platform::path_syntax() == platform::PathSyntax::Posix
                               ? "r 'sub/P000002.png' 'sub/a.png'\n"
                               : "ren \"sub\\P000002.png\" \"a.png\"\r\n";
  EXPECT_NE(lines.find(line), std::string::npos) << lines;
  EXPECT_EQ(lines.find("P000001"), std::string::npos) << lines;
  EXPECT_EQ(o.out_text(), "[a.png]->[P000001.png] [a.png]->[P000002.png] ");
  EXPECT_EQ(o.err_text(), "errno: 28 " + platform::failure(ENOSPC).text + "\n\n\n");
}

TEST_F(JobTest, AStartThatCannotMakeTheUndoFileEndsTheRun) {
  options_.make_undo = true;
  Output o;
  RenameJob job(options_, o.console);
  platform::Result gone = platform::failure(ENOENT);
  EXPECT_EQ(job.start(nullptr, gone), 3);
  EXPECT_EQ(o.err_text(), "Make Undo File: " + gone.text + "\n");
}

// A directory removed or made unreadable while its words are worked: each
// remaining word is said with the system's reason, and the run goes on.
TEST_F(JobTest, ADirectoryGoneMeanwhileIsSaidForEachRemainingWord) {
  struct Case {
    const char* what;
    int error;
    Mode mode;
    const char* out;  // what the word of the other directory gave
  } cases[] = {{"removed, renaming", ENOENT, Mode::Rename, "[d.png]->[P000001.png] "},
               {"unreadable, renaming", EACCES, Mode::Rename, "[d.png]->[P000001.png] "},
               {"removed, restoring", ENOENT, Mode::Restore, ""},
               {"removed, making the page", ENOENT, Mode::Html, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sub = std::make_shared<MemoryDirectory>(platform::DirectoryId{1, 2});
    auto other = std::make_shared<MemoryDirectory>(platform::DirectoryId{1, 3});
    for (const char* name : {"b.png", "c.png"}) sub->write(name, png(2, 2));
    other->write("d.png", png(2, 2));
    Output o;
    std::unique_ptr<Job> job;
    if (c.mode == Mode::Rename) job = std::make_unique<RenameJob>(options_, o.console);
    if (c.mode == Mode::Restore) job = std::make_unique<RestoreJob>(options_, o.console);
    if (c.mode == Mode::Html) job = std::make_unique<HtmlJob>(options_, o.console);
    PictureDirectory here("sub", sub);
    PictureDirectory there("other", other);
    sub->break_with(c.error);
    EXPECT_TRUE(job->picture(&here, "b.png", "b.png"));
    EXPECT_TRUE(job->picture(&here, "c.png", "c.png"));
    EXPECT_TRUE(job->picture(&there, "d.png", "d.png"));
    EXPECT_EQ(job->finish(), 2);  // words that could not be read
    sub->break_with(0);
    const std::string said = "sub: " + platform::failure(c.error).text + "\n";
    EXPECT_EQ(o.err_text(), said + said + (c.mode == Mode::Rename ? "\n" : ""));
    EXPECT_EQ(o.out_text(), c.out);
    EXPECT_EQ(sub->names(), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_EQ(other->exists("zuveve.html"), c.mode == Mode::Html);
  }
}

// Each number is taken under the directory's lock: what another run did
// while it held the lock is seen, and the lock is let go after each
// rename.
TEST_F(JobTest, RenameTakesEachNumberUnderTheDirectorysLock) {
  auto dir = std::make_shared<MemoryDirectory>();
  for (const char* name : {"a.png", "b.png", "c.png"}) dir->write(name, png(2, 2));
  Output o;
  RenameJob job(options_, o.console);
  PictureDirectory here("", dir);
  int taken = 0;
  dir->before_taken = [&] {
    ++taken;
    // Another run gave out numbers up to 7 before this run's first one,
    // and renamed b.png before this run's second.
    if (taken == 1) dir->write("diziv.CNT", "\"P%n.%e\"\t\"-\"\t000007\t\r\n");
    if (taken == 2) {
      EXPECT_TRUE(dir->rename_no_replace("b.png", "P000006.png").ok());
    }
  };
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    EXPECT_TRUE(job.picture(&here, name, name)) << name;
    EXPECT_FALSE(dir->locked()) << name;
  }
  EXPECT_EQ(job.finish(), 0);
  // b.png, renamed meanwhile, is passed over without a word or a number.
  EXPECT_EQ(o.out_text(), "[a.png]->[P000008.png] [c.png]->[P000009.png] ");
  EXPECT_EQ(o.err_text(), "\n\n");
  EXPECT_EQ(dir->read("diziv.CNT"), "\"P%n.%e\"\t\"-\"\t000009\t\r\n");
}

// A lock that cannot be had is said once for its directory, whose pictures
// are then passed over; other directories are renamed.
TEST_F(JobTest, ALockThatCannotBeHadPassesOverItsDirectory) {
  auto sub = std::make_shared<MemoryDirectory>(platform::DirectoryId{1, 2});
  auto other = std::make_shared<MemoryDirectory>(platform::DirectoryId{1, 3});
  for (const char* name : {"b.png", "c.png"}) sub->write(name, png(2, 2));
  other->write("d.png", png(2, 2));
  sub->refuse_lock(ENOLCK);
  Output o;
  RenameJob job(options_, o.console);
  {
    PictureDirectory here("sub", sub);
    EXPECT_TRUE(job.picture(&here, "b.png", "b.png"));
    EXPECT_TRUE(job.picture(&here, "c.png", "c.png"));
  }
  PictureDirectory there("other", other);
  EXPECT_TRUE(job.picture(&there, "d.png", "d.png"));
  PictureDirectory again("sub", sub);  // met again later in the words
  EXPECT_TRUE(job.picture(&again, "c.png", "c.png"));
  EXPECT_EQ(job.finish(), 2);  // pictures that could not be renamed
  EXPECT_EQ(o.out_text(), "[d.png]->[P000001.png] ");
  EXPECT_EQ(o.err_text(), "sub: " + platform::failure(ENOLCK).text + "\n\n");
  EXPECT_EQ(sub->names(), (std::vector<std::string>{"b.png", "c.png"}));
}

}  // namespace
