#include "rename/counter_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>

#include "platform/memory_directory.h"
#include "rename/template_expand.h"

namespace {

// A directory in memory holding one counter file.
class CounterFileTest : public ::testing::Test {
 protected:
  void SetUp() override { settings_.file_name = "diziv.CNT"; }

  void write(const std::string& name, const std::string& bytes) { dir_.write(name, bytes); }
  std::string read(const std::string& name) const { return dir_.read(name); }
  std::vector<std::string> files() const { return dir_.names(); }
  // Loads the counter file as a run entering the directory does.
  int load() {
    counter_ = CounterFile();
    counter_.load(dir_, settings_);
    return counter_.counter();
  }
  // One picture of the main loop in a fresh run: load, count, save.
  void count_one() {
    load();
    counter_.next();
    EXPECT_TRUE(counter_.save().ok());
  }

  platform::testing::MemoryDirectory dir_;
  CounterSettings settings_;
  CounterFile counter_;
};

TEST(ParseCounterLine, Table) {
  struct Case {
    std::string line;
    bool has_template;
    std::string templ;
    int counter;
    std::string comment;
  };
  const Case cases[] = {
      {"\"x\" junk 17 more 99", true, "x", 17, ""},
      {"\"IMG%3n.%e\"\t41\r", true, "IMG%3n.%e", 41, ""},
      {"\"x\"\t\"-\"\t000003\t// note 5\r", true, "x", 3, "// note 5"},
      {"\"x\"// 5", true, "x", 0, "// 5"},
      {"\"x\" // \"y\" 7", true, "x", 0, "// \"y\" 7"},
      {"// only \"a\" comment 3", false, "", 0, "// only \"a\" comment 3"},
      {"\"unterminated 12", false, "", 0, ""},
      {"", false, "", 0, ""},
      {"\"x\" 99999999999999999999999", true, "x", INT_MAX, ""},
      {std::string("\"a\0b\" 5\0 6", 10), true, std::string("a\0b", 3), 5, ""},
      {"\"\"\t5", true, "", 5, ""},
  };
  for (const Case& c : cases) {
    CounterLine line = parse_counter_line(c.line);
    EXPECT_EQ(line.has_template, c.has_template) << c.line;
    EXPECT_EQ(line.name_template, c.templ) << c.line;
    EXPECT_EQ(line.counter, c.counter) << c.line;
    EXPECT_EQ(line.comment, c.comment) << c.line;
  }
}

TEST_F(CounterFileTest, CreatedThenRewritten) {
  count_one();
  EXPECT_EQ(read("diziv.CNT"), "\"%D-%b-img%x.%e\"\t000001\r\n");
  count_one();
  EXPECT_EQ(read("diziv.CNT"), "\"%D-%b-img%x.%e\"\t\"-\"\t000002\t\r\n");
  EXPECT_EQ(counter_.name_template(), DEFAULT_TEMPLATE);
  EXPECT_EQ(files(), std::vector<std::string>{"diziv.CNT"});  // no temporary left behind
}

TEST_F(CounterFileTest, RewriteKeepsOtherLinesAndTheLastComment) {
  write("diziv.CNT",
        "// my counters\r\n"
        "\"A%n.%e\"\t000005\t// first\r\n"
        "\r\n"
        "\"B%n.%e\"\t000009\r\n"
        "\"A%n.%e\"\t000007\t// second\r\n"
        "\"A%n.%e\"\t000008\r\n"
        "\"A%n.%e\"// glued comment\r\n"
        "garbage \"unterminated\n"
        "last line without end");
  settings_.name_template = "A%n.%e";
  EXPECT_EQ(load(), 5);  // the first line of the template decides
  counter_.next();
  EXPECT_TRUE(counter_.save().ok());
  EXPECT_EQ(read("diziv.CNT"),
            "// my counters\r\n"
            "\r\n"
            "\"B%n.%e\"\t000009\r\n"
            "garbage \"unterminated\n"
            "last line without end\r\n"
            "\"A%n.%e\"\t\"-\"\t000006\t// glued comment\r\n");
}

TEST_F(CounterFileTest, NewTemplateAppendedAfterACrEndedLastLine) {
  write("diziv.CNT", "\"B%n.%e\"\t000009\r\n// note\r");
  settings_.name_template = "C%n.%e";
  count_one();
  EXPECT_EQ(read("diziv.CNT"), "\"B%n.%e\"\t000009\r\n// note\r\n\"C%n.%e\"\t\"-\"\t000001\t\r\n");
}

TEST_F(CounterFileTest, WithoutFTheLastTemplateLineDecides) {
  write("diziv.CNT", "\"A%n.%e\" 3\r\n\"IMG%3n.%e\"\t41\r\n\"\" 99\r\n// end\r\n");
  EXPECT_EQ(load(), 41);
  EXPECT_EQ(counter_.name_template(), "IMG%3n.%e");

  // No template line, or no file: the built-in template, never the last
  // directory's.
  write("diziv.CNT", "// nothing here\r\n");
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(counter_.name_template(), DEFAULT_TEMPLATE);
  dir_.erase("diziv.CNT");
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(counter_.name_template(), DEFAULT_TEMPLATE);
}

TEST_F(CounterFileTest, DamagedFileIsReadAndItsLinesSurvive) {
  std::string huge_line = "\"" + std::string(1023, 'x') + "\" 12\r\n";
  std::string damaged = std::string("\0\0\"bin\0ary\"\t7\0\r\n", 17) + "\"\"\"\"\"\r\n" +
                        "\"x\" 99999999999999999999999999\r\n" + huge_line + "\xff\xfe\r\r\r\n" +
                        "\"open";
  write("diziv.CNT", damaged);
  EXPECT_EQ(load(), 12);  // the long line is the last template line
  settings_.name_template = "x";
  EXPECT_EQ(load(), INT_MAX);
  counter_.next();  // stays within int
  EXPECT_EQ(counter_.counter(), INT_MAX);
  settings_.name_template = "%D-%b-img%x.%e";
  count_one();
  EXPECT_EQ(read("diziv.CNT"), damaged + "\r\n\"%D-%b-img%x.%e\"\t\"-\"\t000001\t\r\n");
}

// A counter file larger than 1 MiB, or with a template longer than the -f
// limit, is refused: read no further, counted as absent, never written.
TEST_F(CounterFileTest, OversizedFileOrTemplateIsRefused) {
  struct Case {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"\"P%n.%e\"\t000007\r\n" + std::string(MAX_COUNTER_FILE_SIZE, '/'), "larger than 1 MiB"},
      {"\"" + std::string(1024, 'x') + "\"\t000007\r\n", "a template longer than 1023 bytes"},
  };
  for (const Case& c : cases) {
    write("diziv.CNT", c.bytes);
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(counter_.refusal().text, c.reason);
    EXPECT_EQ(counter_.name_template(), DEFAULT_TEMPLATE);
    EXPECT_FALSE(counter_.save().ok());
    EXPECT_TRUE(read("diziv.CNT") == c.bytes);
  }
  write("diziv.CNT", "\"" + std::string(1023, 'x') + "\"\t000007\r\n");  // at the limit
  EXPECT_EQ(load(), 7);
  EXPECT_TRUE(counter_.refusal().ok());
}

TEST_F(CounterFileTest, LeftoversOfAnInterruptedRewrite) {
  // Only the backup is left: its counts go on and it is folded back in.
  write("diziv.CNT.old", "\"%D-%b-img%x.%e\"\t000041\r\n// kept\r\n");
  // A temporary file of a process that is gone is removed (no process
  // has so large an id), one not named like ours is kept.
  write("diziv.CNT.tmp999999999", "half a line");
  write("diziv.CNT.tmpabc", "someone else's");
  count_one();
  EXPECT_EQ(counter_.counter(), 42);
  EXPECT_EQ(read("diziv.CNT"), "// kept\r\n\"%D-%b-img%x.%e\"\t\"-\"\t000042\t\r\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"diziv.CNT", "diziv.CNT.tmpabc"}));

  // Beside the counter file a backup is never read, never touched.
  write("diziv.CNT.old", "\"%D-%b-img%x.%e\"\t000500\r\n");
  count_one();
  EXPECT_EQ(counter_.counter(), 43);
  EXPECT_EQ(read("diziv.CNT.old"), "\"%D-%b-img%x.%e\"\t000500\r\n");
}

// How a save stored the count: in place keeps the file (its node), the
// rewrite replaces it by a new one.
enum class Way { InPlace, Rewrite };

TEST_F(CounterFileTest, InPlaceAndRewriteGiveTheSameBytes) {
  // A comment line of `n` bytes, CR LF included.
  auto comment_line = [](size_t n) { return "// " + std::string(n - 5, '.') + "\r\n"; };
  struct Step {
    Way way;
    const char* expected_tail;  // the file's bytes after the save, after `before`
  };
  struct Case {
    const char* what;
    std::string before;       // the file at the start; "" for none
    const char* f_template;   // nullptr: the template from the file
    std::vector<Step> steps;  // one save each, all in one run
  } cases[] = {
      {"new file, then its layout, then only the digits",
       "",
       nullptr,
       {{Way::Rewrite, "\"%D-%b-img%x.%e\"\t000001\r\n"},
        {Way::Rewrite, "\"%D-%b-img%x.%e\"\t\"-\"\t000002\t\r\n"},
        {Way::InPlace, "\"%D-%b-img%x.%e\"\t\"-\"\t000003\t\r\n"},
        {Way::InPlace, "\"%D-%b-img%x.%e\"\t\"-\"\t000004\t\r\n"}}},
      {"last line with a comment",
       "// top\r\n\"A%n.%e\"\t\"-\"\t000009\t// mine\r\n",
       "A%n.%e",
       {{Way::InPlace, "// top\r\n\"A%n.%e\"\t\"-\"\t000010\t// mine\r\n"},
        {Way::InPlace, "// top\r\n\"A%n.%e\"\t\"-\"\t000011\t// mine\r\n"}}},
      {"the count gets a digit more",
       "\"A%n.%e\"\t\"-\"\t999998\t\r\n",
       "A%n.%e",
       {{Way::InPlace, "\"A%n.%e\"\t\"-\"\t999999\t\r\n"},
        {Way::Rewrite, "\"A%n.%e\"\t\"-\"\t1000000\t\r\n"},
        {Way::InPlace, "\"A%n.%e\"\t\"-\"\t1000001\t\r\n"}}},
      // Same length and every change within the first page: even a line
      // that moves is one write in place.
      {"the line moves to the end",
       "\"A%n.%e\"\t\"-\"\t000005\t\r\n\"B%n.%e\"\t000001\r\n",
       "A%n.%e",
       {{Way::InPlace, "\"B%n.%e\"\t000001\r\n\"A%n.%e\"\t\"-\"\t000006\t\r\n"},
        {Way::InPlace, "\"B%n.%e\"\t000001\r\n\"A%n.%e\"\t\"-\"\t000007\t\r\n"}}},
      {"a bare LF line end becomes CR LF",
       "\"A%n.%e\"\t\"-\"\t000005\t\n",
       "A%n.%e",
       {{Way::Rewrite, "\"A%n.%e\"\t\"-\"\t000006\t\r\n"},
        {Way::InPlace, "\"A%n.%e\"\t\"-\"\t000007\t\r\n"}}},
      // "\"A%n.%e\"\t\"-\"\t" is 13 bytes: after a comment line of 4089 the
      // count's digits run from offset 4102: all in the second page.
      {"digits in the second page",
       comment_line(4089) + "\"A%n.%e\"\t\"-\"\t000005\t\r\n",
       "A%n.%e",
       {{Way::InPlace, "\"A%n.%e\"\t\"-\"\t000006\t\r\n"}}},
      // After one of 4078 the digits begin at 4091: the changed ones,
      // "09" -> "10", sit at offsets 4095 and 4096, across a page boundary.
      {"digits across a page boundary",
       comment_line(4078) + "\"A%n.%e\"\t\"-\"\t000009\t\r\n",
       "A%n.%e",
       {{Way::Rewrite, "\"A%n.%e\"\t\"-\"\t000010\t\r\n"}}},
  };
  for (const Case& c : cases) {
    dir_.erase("diziv.CNT");
    if (!c.before.empty()) write("diziv.CNT", c.before);
    settings_.name_template =
        c.f_template ? std::optional<std::string>(c.f_template) : std::nullopt;
    load();
    // A long comment line stays in front of the template's line.
    std::string head = c.before.size() > 4000 ? c.before.substr(0, c.before.find('\n') + 1) : "";
    for (const Step& step : c.steps) {
      const auto* before = dir_.node_of("diziv.CNT");  // null: no file yet
      counter_.next();
      ASSERT_TRUE(counter_.save().ok()) << c.what;
      EXPECT_EQ(read("diziv.CNT"), head + step.expected_tail) << c.what;
      Way way = dir_.node_of("diziv.CNT") == before ? Way::InPlace : Way::Rewrite;
      EXPECT_EQ(way, step.way) << c.what << ": " << step.expected_tail;
    }
    // A later run reads what the in-place writes left, whole.
    EXPECT_EQ(load(), counter_.counter()) << c.what;
    EXPECT_EQ(files(), std::vector<std::string>{"diziv.CNT"}) << c.what;
  }
}

TEST_F(CounterFileTest, UnwritableCounterFileKeepsItsContent) {
  // A directory where the file should be: neither readable nor replaceable.
  dir_.make_directory("diziv.CNT");
  EXPECT_EQ(load(), 0);
  counter_.next();
  EXPECT_FALSE(counter_.save().ok());
  EXPECT_TRUE(dir_.node_of("diziv.CNT")->directory);
  EXPECT_EQ(files(), std::vector<std::string>{"diziv.CNT"});

  settings_.file_name = "missing-dir/diziv.CNT";
  load();
  counter_.next();
  EXPECT_FALSE(counter_.save().ok());
}

// How each job holds a name against the templates: renaming (N) any
// template, generously; the page (H) any template; restoring (R) the -f
// template, then the file's last one.
enum class Job { N, H, R };

struct FitCase {
  Job job;
  const char* f_template;    // nullptr: no -f
  const char* counter_file;  // nullptr: none
  const char* name;
  bool fits;
  const char* base_name;  // the entry's, the capture applied
};

TEST_F(CounterFileTest, NameFitsTemplate) {
  const Job R = Job::R, N = Job::N, H = Job::H;
  const char* two = "\"A%n_%b.%e\" 3\r\n\"B%n_%b.%e\" 1\r\n\"%b.%e\" 0\r\n";
  const FitCase cases[] = {
      // No counter file: the default template; the base name up to the last ".".
      {N, nullptr, nullptr, "a.b.png", false, "a.b"},
      {R, nullptr, nullptr, "20020305-x-img1x1.png", true, "x"},
      // Restore with -f and no counter file: -f first, then the default.
      {R, "P%n~%b.%e", nullptr, "P12~cat.png", true, "cat"},
      {R, "P%n~%b.%e", nullptr, "20020305-x-img1x1.png", true, "x"},
      // With a counter file too: the base name up to the last ".".
      {N, nullptr, two, "a.b.png", false, "a.b"},
      {N, nullptr, two, "my.trip.2019.jpg", false, "my.trip.2019"},
      {H, nullptr, two, "my.trip.2019.jpg", false, "my.trip.2019"},
      {N, nullptr, two, "noext", false, "noext"},
      {N, nullptr, two, "A12_cat.png", true, "A12_cat"},  // shares "_": no capture in Rename mode
      {H, nullptr, two, "A12_cat.png", true, "cat"},
      {H, nullptr, two, "B12_cat.png", true, "cat"},
      // Restore tries the -f template, then only the last template line.
      {R, nullptr, two, "B12_cat.png", true, "cat"},
      {R, nullptr, two, "A12_cat.png", false, "A12_cat"},
      {R, "A%n_%b.%e", two, "A12_cat.png", true, "cat"},
      // After -f the last template line is tried too, and its capture wins.
      {R, "%b_%Y.%e", "\"%Y_%b.%e\" 1\r\n", "2002_2003.png", true, "2003"},
      {R, "%b_%Y.%e", "\"A%n.%e\" 1\r\n", "2002_2003.png", true, "2002"},
      {R, "%b_%Y.%e", nullptr, "2002_2003.png", true, "2002"},
      {R, nullptr, "\"%b.%e\" 1\r\n", "cat.png", false, "cat"},  // never fits "%b.%e"
  };
  for (const FitCase& c : cases) {
    dir_.erase("diziv.CNT");
    if (c.counter_file) write("diziv.CNT", c.counter_file);
    settings_.name_template =
        c.f_template ? std::optional<std::string>(c.f_template) : std::nullopt;
    TemplateChoice choice;
    if (c.job == Job::N) choice.rule = MatchRule::SharedSeparatorFits;
    if (c.job == Job::R) {
      choice.first = c.f_template ? c.f_template : "";
      choice.last_only = true;
      choice.rule = MatchRule::Whole;
    }
    std::string base, extension;
    split_name(c.name, &base, &extension);
    load();
    TemplateMatch m = counter_.fits(c.name, choice);
    EXPECT_EQ(m.fits, c.fits) << c.name;
    EXPECT_EQ(m.capture.has_base_name ? m.capture.base_name : base, c.base_name) << c.name;
  }
}

TEST_F(CounterFileTest, ASaveThatFailsLeavesTheFileAsItWas) {
  const std::string before = "// mine\r\n\"%n.%e\"\t000007\r\n";
  struct Case {
    const char* what;
    long call;  // the file-changing call that fails
    int error;
  } cases[] = {
      {"the temporary file cannot be made", 1, ENOSPC},
      {"its write fails", 2, ENOSPC},
      {"the replacing rename fails", 3, EACCES},
  };
  for (const Case& c : cases) {
    write("diziv.CNT", before);
    settings_.name_template = "B%n.%e";  // a new line: a whole rewrite
    load();
    counter_.next();
    dir_.fail_changes(c.call, c.error, true);
    platform::Result r = counter_.save();
    EXPECT_EQ(r.error, c.error) << c.what;
    dir_.fail_changes(0, 0);
    EXPECT_EQ(read("diziv.CNT"), before) << c.what;
    EXPECT_EQ(files(), std::vector<std::string>{"diziv.CNT"}) << c.what;  // no temporary left
  }
}

// The leftovers of killed runs are looked for in the counter file's own
// directory, and only when it is loaded.
TEST_F(CounterFileTest, LeftoversAreClearedFromItsOwnDirectoryOnly) {
  platform::testing::MemoryDirectory other({1, 2});
  other.write("diziv.CNT.tmp999999999", "another directory's");
  write("diziv.CNT.tmp999999999", "half a line");
  load();
  EXPECT_EQ(files(), std::vector<std::string>{});
  EXPECT_EQ(other.names(), std::vector<std::string>{"diziv.CNT.tmp999999999"});
}

// A directory removed or made unreadable after it was opened: the count
// is not saved, and the system's reason says why.
TEST_F(CounterFileTest, ADirectoryGoneMeanwhileKeepsNoCount) {
  write("diziv.CNT", "\"P%n.%e\"\t000003\r\n");
  EXPECT_EQ(load(), 3);
  dir_.break_with(ENOENT);
  counter_.next();
  EXPECT_EQ(counter_.save().error, ENOENT);
  dir_.break_with(0);
  EXPECT_EQ(read("diziv.CNT"), "\"P%n.%e\"\t000003\r\n");
}

}  // namespace

// Under the lock a run reads the file again when another run gave out
// numbers meanwhile, however that run wrote it; a count this run could not
// save is not given out again.
TEST_F(CounterFileTest, NumbersGivenOutByAnotherRunAreReadUnderTheLock) {
  auto line = [](const char* count) {
    return "\"P%n.%e\"\t\"-\"\t" + std::string(count) + "\t\r\n";
  };
  const std::string seven = line("000007");
  struct Case {
    const char* what;
    std::function<void(platform::testing::MemoryDirectory&)> other_run;
    std::string after_next_save;
  } cases[] = {
      {"replaced the file", [&](auto& dir) { dir.write("diziv.CNT", seven, platform::now()); },
       line("000008")},
      {"replaced it by one with an old time and the same size",
       [&](auto& dir) { dir.write("diziv.CNT", seven, 1000); }, line("000008")},
      {"wrote its count in place within one clock tick",
       [&](auto& dir) {
         std::unique_ptr<platform::OutputFile> file;
         ASSERT_TRUE(dir.open_existing("diziv.CNT", &file).ok());
         ASSERT_TRUE(file->write_at(seven.size() - 4, "7").ok());
       },
       line("000008")},
      // Made anew, from the count this run had.
      {"removed it", [&](auto& dir) { dir.erase("diziv.CNT"); }, "\"P%n.%e\"\t000002\r\n"},
      {"did nothing", [&](auto&) {}, line("000002")},
  };
  settings_.name_template = "P%n.%e";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_ = platform::testing::MemoryDirectory();
    dir_.write("diziv.CNT", line("000000"), platform::now());
    load();
    counter_.next();
    ASSERT_TRUE(counter_.save().ok());
    c.other_run(dir_);
    counter_.refresh();
    counter_.next();
    ASSERT_TRUE(counter_.save().ok());
    EXPECT_EQ(read("diziv.CNT"), c.after_next_save);
  }

  // A count that could not be saved stays given out.
  dir_ = platform::testing::MemoryDirectory();
  dir_.write("diziv.CNT", line("000004"), platform::now());
  load();
  dir_.fail_changes(1, ENOSPC);
  counter_.next();
  EXPECT_FALSE(counter_.save().ok());
  counter_.refresh();
  EXPECT_EQ(counter_.next(), 6);
}
