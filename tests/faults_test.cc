// Nothing lost when the program is killed or its writes fail: the test
// build of the program (build/faults) kills itself or fails a call at a
// chosen file-changing call, counted from the start of the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <map>
#include <regex>
#include <set>

#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

const std::string FAULTS = std::string(PROGRAM_DIR) + "/faults/";

// The fault build kills itself with a POSIX signal; it is not made for
// Windows.
#define SKIP_WITHOUT_FAULT_BUILD()                                                        \
  if (platform::testing::is_windows())                                                    \
  GTEST_SKIP() << "the fault build of the program (kills and failing writes at a chosen " \
                  "call) exists only on POSIX systems"

// PIXOLAN_FAULT for the programs started in a scope.
class ScopedFault {
 public:
  explicit ScopedFault(const std::string& spec) {
    platform::testing::set_env("PIXOLAN_FAULT", spec.c_str());
  }
  ~ScopedFault() { platform::testing::set_env("PIXOLAN_FAULT", nullptr); }
};

struct UndoLine {
  std::string new_name, old_name;
};

// The "r 'NEW' 'OLD'" lines of the undo file (a shell script on POSIX
// systems, where the fault build runs); false when a line is cut or the
// header of four lines is not whole.
bool read_undo(const std::string& text, std::vector<UndoLine>* lines) {
  if (text.empty()) return true;  // killed between creating and the header
  size_t at = 0;
  for (int header_line = 0; header_line < 4; ++header_line) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    at = end + 1;
  }
  if (!text.starts_with("#!/bin/sh\n# ")) return false;
  static const std::regex line("r '([^']*)' '([^']*)'");
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;  // a cut line
    std::smatch m;
    std::string one = text.substr(at, end - at);
    if (!std::regex_match(one, m, line)) return false;
    lines->push_back({m.str(1), m.str(2)});
    at = end + 1;
  }
  return true;
}

// The count of the counter file's one template line; -1 when it does not
// parse.
int counter_of(const std::string& text) {
  size_t quote = text.find("\"%n.%e\"");
  if (quote == std::string::npos) return -1;
  size_t digit = text.find_first_of("0123456789", quote + 7);
  if (digit == std::string::npos || text.size() < 2 ||
      text.compare(text.size() - 2, 2, "\r\n") != 0)
    return -1;
  return std::stoi(text.substr(digit, 6));
}

TEST(Faults, AKillAtAnyCallLosesNoPictureAndNoOldName) {
  SKIP_WITHOUT_FAULT_BUILD();
  const std::vector<std::string> names = {"a.png", "b.png", "c.png"};
  bool finished = false;
  for (int call = 1; call < 80 && !finished; ++call) {
    for (const char* when : {"kill-before:", "kill-after:"}) {
      SCOPED_TRACE(when + std::to_string(call));
      ScratchDir dir;
      std::map<std::string, std::string> content;  // picture bytes -> old name
      for (size_t i = 0; i < names.size(); ++i) {
        std::string bytes = tiny_png(10 + static_cast<uint32_t>(i), 10);
        dir.write(names[i], bytes);
        content[bytes] = names[i];
      }
      ProgramResult r;
      {
        ScopedFault fault(when + std::to_string(call));
        r = run_program_as(FAULTS + "diziv", {"-u", "-f", "%n", "a.png", "b.png", "c.png"},
                           dir.path());
      }
      if (r.exit_code == 0) finished = true;

      // Every picture is there once, under its old name or a new one.
      std::map<std::string, std::string> now;  // old name -> current name
      std::string undo_text, counter_text;
      bool has_counter = false;
      for (const std::string& file : dir.list()) {
        std::string bytes = dir.read(file);
        if (file[0] == 'U') {
          undo_text = bytes;
        } else if (file == "diziv.CNT") {
          counter_text = bytes;
          has_counter = true;
        } else if (content.count(bytes)) {
          EXPECT_EQ(now.count(content[bytes]), 0u) << file;
          now[content[bytes]] = file;
        } else {
          // A temporary of the counter file, left by the kill: whole or not,
          // it is never the counter file itself.
          EXPECT_EQ(file.rfind("diziv.CNT.tmp", 0), 0u) << file;
        }
      }
      EXPECT_EQ(now.size(), names.size());

      // The undo file lists every rename that happened, in order, each line
      // whole, and at most one last line for a rename that did not happen.
      std::vector<UndoLine> lines;
      EXPECT_TRUE(read_undo(undo_text, &lines)) << undo_text;
      int renamed = 0;
      for (const auto& [old_name, current] : now) renamed += current != old_name;
      for (size_t i = 0; i < lines.size(); ++i) {
        bool happened = now.count(lines[i].old_name) && now[lines[i].old_name] == lines[i].new_name;
        if (!happened) {
          EXPECT_EQ(i + 1, lines.size()) << "only the last line may name a rename not done";
          EXPECT_FALSE(dir.exists(lines[i].new_name));
        }
      }
      int listed = static_cast<int>(lines.size());
      EXPECT_TRUE(listed == renamed || listed == renamed + 1) << listed << " " << renamed;

      // The counter file parses and is not behind the names given out.
      if (renamed > 0) {
        ASSERT_TRUE(has_counter);
        EXPECT_GE(counter_of(counter_text), renamed) << counter_text;
      }
      if (has_counter) {
        EXPECT_GE(counter_of(counter_text), 0) << counter_text;
        // The next run renames what is left, never meeting a taken number.
        ProgramResult next =
            run_program_as("diziv", {"-f", "%n", "a.png", "b.png", "c.png"}, dir.path());
        EXPECT_EQ(next.err.find("\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc"), std::string::npos)
            << next.err;
        for (const std::string& file : dir.list())
          EXPECT_EQ(file.rfind("diziv.CNT.tmp", 0), std::string::npos) << "leftover " << file;
      }
    }
  }
  EXPECT_TRUE(finished) << "the run never got to its end";
}

TEST(Faults, AFullDiskKeepsTheOldNames) {
  SKIP_WITHOUT_FAULT_BUILD();
  // From the first write after the undo file's header on, every write fails.
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("b.png", tiny_png(2, 2));
  ProgramResult r;
  {
    ScopedFault fault("fail-from:3:28");
    r = run_program_as(FAULTS + "diziv", {"-u", "-f", "%n", "a.png", "b.png"}, dir.path());
  }
  EXPECT_EQ(r.exit_code, 2);  // no picture got its new name
  EXPECT_EQ(r.out, "[a.png]->[000001.png] [b.png]->[000002.png] ");
  // The counter file's failure once, then each picture keeps its name.
  EXPECT_EQ(r.err,
            "diziv.CNT: No space left on device\n"
            "errno: 28 No space left on device\n\n"
            "errno: 28 No space left on device\n\n");
  std::vector<std::string> files = dir.list();
  ASSERT_EQ(files.size(), 3u);  // U<time>.sh, a.png, b.png
  EXPECT_EQ(files[1], "a.png");
  EXPECT_EQ(files[2], "b.png");
  std::vector<UndoLine> lines;
  EXPECT_TRUE(read_undo(dir.read(files[0]), &lines));
  EXPECT_TRUE(lines.empty());
}

TEST(Faults, AnUndoFileThatCannotBeMadeStopsTheRun) {
  SKIP_WITHOUT_FAULT_BUILD();
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  ProgramResult r;
  {
    ScopedFault fault("fail:1:28");
    r = run_program_as(FAULTS + "diziv", {"-u", "a.png"}, dir.path());
  }
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Make Undo File: No space left on device\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.png"});
}

TEST(Faults, APageThatCannotBeWrittenLeavesTheEarlierOne) {
  SKIP_WITHOUT_FAULT_BUILD();
  const std::string earlier =
      "<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\n"
      "<META content=\"Pixolan (zuveve) Ver.1.0 for Windows\" name=\"GENERATOR\">\n"
      "earlier page\n";
  for (int call : {1, 2, 3, 4}) {
    SCOPED_TRACE(call);
    ScratchDir dir;
    dir.write("zuveve.html", earlier);
    dir.write("a.png", tiny_png(1, 1));
    ProgramResult r;
    {
      ScopedFault fault("fail:" + std::to_string(call) + ":28");
      r = run_program_as(FAULTS + "zuveve", {"a.png"}, dir.path());
    }
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.err, "zuveve.html " + sjis("を作成出来ません．") + "\nNo space left on device\n");
    EXPECT_EQ(dir.read("zuveve.html"), earlier);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "zuveve.html"}));
  }
}

TEST(Faults, AReadOnlyCounterFileIsLeftAsItIs) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("b.png", tiny_png(2, 2));
  dir.write("diziv.CNT", "\"%n.%e\"\t000007\r\n");
  ASSERT_EQ(chmod((dir.path() + "/diziv.CNT").c_str(), 0444), 0);
  ProgramResult r = run_program_as("diziv", {"-f", "%n", "a.png", "b.png"}, dir.path());
  EXPECT_EQ(r.out, "[a.png]->[000008.png] [b.png]->[000009.png] ");
  EXPECT_EQ(r.err, "diziv.CNT: Permission denied\n\n\n");
  EXPECT_EQ(dir.read("diziv.CNT"), "\"%n.%e\"\t000007\r\n");
  struct stat sb {};
  stat((dir.path() + "/diziv.CNT").c_str(), &sb);
  EXPECT_EQ(sb.st_mode & 0777, 0444u);
}

TEST(Faults, ARewriteKeepsThePermissions) {
  if (platform::testing::is_windows())
    GTEST_SKIP() << "Windows files carry a read-only attribute, not permission bits";
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("diziv.CNT", "\"%n.%e\"\t000007\r\n");
  ASSERT_EQ(chmod((dir.path() + "/diziv.CNT").c_str(), 0640), 0);
  ProgramResult r = run_program_as("diziv", {"-f", "%n", "a.png"}, dir.path());
  EXPECT_EQ(dir.read("diziv.CNT"), "\"%n.%e\"\t\"-\"\t000008\t\r\n");
  struct stat sb {};
  stat((dir.path() + "/diziv.CNT").c_str(), &sb);
  EXPECT_EQ(sb.st_mode & 0777, 0640u);
}

TEST(Faults, ALeftoverOfAKilledRunIsRemovedButNotOneOfARunGoingOn) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  // No process has the id INT_MAX; this test's own process runs.
  const std::string dead = "diziv.CNT.tmp" + std::to_string(INT_MAX);
  const std::string alive = "diziv.CNT.tmp" + std::to_string(platform::process_id());
  dir.write(dead, "half a line");
  dir.write(alive, "being written");
  run_program_as("diziv", {"-f", "%n", "a.png"}, dir.path());
  EXPECT_FALSE(dir.exists(dead));
  EXPECT_EQ(dir.read(alive), "being written");
}

}  // namespace
