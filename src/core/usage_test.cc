/*
 * Pins usage_text to exact expected lines. It checks the head and tail for each program name,
 * including an upper-case variant and a name that picks no job. It checks that the option,
 * exit-code and directive blocks appear as consecutive lines somewhere. It checks that the text is
 * printable ASCII in lines of at most 79 characters. Every call passes Language::Japanese, and the
 * expected lines are English, so passing shows the same English text comes out in that language
 * too.
 */
#include "core/usage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// getline drops each "\n". A final newline adds no empty entry, but a blank line in the middle
// becomes "", which the head expectations end with.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True when `block` stands in `lines` as consecutive whole lines.
bool has_block(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
  // Writing the bound as i + block.size() <= lines.size() avoids unsigned underflow. A block
  // longer than lines matches nowhere; an empty block matches at once.
  for (size_t i = 0; i + block.size() <= lines.size(); ++i) {
    if (std::equal(block.begin(), block.end(), lines.begin() + i)) return true;
  }
  return false;
}

// A program name paired with the exact lines its usage must start with and end with.
struct JobCase {
  const char* name;
  std::vector<std::string> head;  // the first lines: synopsis and job
  std::vector<std::string> tail;  // the last lines: the example
};

// The cases cover three job names, the same job under an upper-case name, and an unknown name. In
// the upper-case case, the counter file and example lines repeat the name as typed ("DIZIV.CNT").
const JobCase JOB_CASES[] = {
    {"zarizo",
     {"usage: zarizo [-i|-r|-o|-h] [-n] [-v|-V] [-u] [-D[1|2]] [-f TEMPLATE] FILE...",
      "       zarizo --help | --version",
      "Reports each picture FILE on one line: its format, size and details,",
      "ending in OK when its structure could be followed to its end, else BAD.", ""},
     {"Example:", "  zarizo *.jpg"}},
    {"diziv",
     {"usage: diziv [-i|-r|-o|-h] [-n] [-v|-V] [-u] [-D[1|2]] [-f TEMPLATE] FILE...",
      "       diziv --help | --version",
      "Renames each picture FILE by a name template, counting in the file diziv.CNT",
      "of the picture's directory. With -r, gives template-made names their old", "names back.",
      ""},
     {"Example:", "  diziv -n -f %Y%m%d-%3n *.jpg",
      "shows what the rename would do and changes nothing; then", "  diziv -v -f %Y%m%d-%3n *.jpg",
      "renames DSC0001.JPG, taken on 5 March 2002, to 20020305-001.JPG."}},
    {"zuveve",
     {"usage: zuveve [-i|-r|-o|-h] [-n] [-v|-V] [-u] [-D[1|2]] [-f TEMPLATE] FILE...",
      "       zuveve --help | --version",
      "Writes the index page zuveve.html, one image per picture FILE, in the",
      "directory of the first picture.", ""},
     {"Example:", "  zuveve photos/*.jpg", "writes photos/zuveve.html."}},
    // The name picks the job whatever its letter case, and is shown as given.
    {"DIZIV",
     {"usage: DIZIV [-i|-r|-o|-h] [-n] [-v|-V] [-u] [-D[1|2]] [-f TEMPLATE] FILE...",
      "       DIZIV --help | --version",
      "Renames each picture FILE by a name template, counting in the file DIZIV.CNT",
      "of the picture's directory. With -r, gives template-made names their old", "names back.",
      ""},
     {"Example:", "  DIZIV -n -f %Y%m%d-%3n *.jpg",
      "shows what the rename would do and changes nothing; then", "  DIZIV -v -f %Y%m%d-%3n *.jpg",
      "renames DSC0001.JPG, taken on 5 March 2002, to 20020305-001.JPG."}},
    // A name that picks no job runs as Info.
    {"pics",
     {"usage: pics [-i|-r|-o|-h] [-n] [-v|-V] [-u] [-D[1|2]] [-f TEMPLATE] FILE...",
      "       pics --help | --version",
      "Reports each picture FILE on one line: its format, size and details,",
      "ending in OK when its structure could be followed to its end, else BAD.", ""},
     {"Example:", "  pics *.jpg"}},
};

TEST(Usage, StartsWithTheSynopsisAndJobOfTheName) {
  for (const JobCase& c : JOB_CASES) {
    // A text with fewer lines than expected fails here instead of building an out-of-range
    // iterator below.
    std::vector<std::string> lines = lines_of(usage_text(Language::Japanese, c.name));
    ASSERT_GE(lines.size(), c.head.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.head.size()), c.head)
        << c.name;
  }
}

TEST(Usage, EndsWithAnExampleForTheName) {
  for (const JobCase& c : JOB_CASES) {
    // The tail is compared counting back from the last line, so it must end the text exactly.
    std::vector<std::string> lines = lines_of(usage_text(Language::Japanese, c.name));
    ASSERT_GE(lines.size(), c.tail.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.name;
  }
}

TEST(Usage, ListsEveryOptionAndTheExitCodes) {
  // The -0 line shows the name started under.
  auto options_of = [](const JobCase& c) -> std::vector<std::string> {
    return {
        "Options (letter case matters; they may stand anywhere among the files):",
        "  -i           Info: report each file (when the name picks no job)",
        "  -r           Rename (when the name picks no job); under diziv: Restore",
        "  -o           Restore: give template-made names their old names back",
        "  -h           Html: write the index page (when the name picks no job)",
        "  -n           a dry run: print what the run would do, change nothing",
        "  -f TEMPLATE  rename by TEMPLATE; \".%e\" is added unless it ends so",
        "  -v           rename: show the template and ask before starting",
        "  -V           rename: as -v, and ask before each rename",
        "  -u           rename: write the undo batch file UYYYYMMDDhhmmss.BAT",
        "  -D           rename: name by the file's modification time only",
        "  -D1          rename: name by the Exif date when there is one",
        "  -D2          rename: as -D1, and set the file's time to it (default)",
        "  --recursive  walk each directory named (and a wildcard's directory) with",
        "               its subdirectories; names are shown as paths from here",
        "  --files-from LIST  the names of the file LIST (\"-\": standard input), one",
        "               a line, as they are: no wildcard, no option",
        "  -0, --null   the list's names end with NUL bytes rather than lines:",
        "               find photos -name '*.jpg' -print0 | " + std::string(c.name) +
            " --files-from - -0",
        "  --no-progress  no status line on standard error, a terminal",
        "  --json       one JSON object per file on standard output (JSON Lines)",
        "  --summary    the run's counts at the end (with --json, a last object)",
        "  --help       show this text and exit",
        "  --version    show the version and exit",
        "  --           the words after it are files, even those starting with \"-\";",
        "               where the shell expands wildcards, write \"diziv -- *\" or",
        "               \"diziv ./*\" so that a file named like an option stays a file",
    };
  };
  // The exit codes text is the same for every name, so one block serves all cases.
  const std::vector<std::string> exit_codes = {
      "Exit codes: 0 done, 1 the template was declined at the prompt,",
      "2 a file or directory could not be read or was not a regular file, or a",
      "picture could not be given its new name (each said on standard error),",
      "3 an option, template, undo file or page error (3 wins over 2).",
  };
  for (const JobCase& c : JOB_CASES) {
    std::vector<std::string> lines = lines_of(usage_text(Language::Japanese, c.name));
    // has_block needs the whole option list as one run of consecutive lines, so a missing, extra
    // or reordered line fails.
    EXPECT_TRUE(has_block(lines, options_of(c))) << c.name;
    EXPECT_TRUE(has_block(lines, exit_codes)) << c.name;
  }
}

TEST(Usage, ListsTheTemplateDirectives) {
  // The grid runs three entries per line and ends with "%%" alone on the last line. It is checked
  // under one name only, since directives_text does not use the name.
  const std::vector<std::string> directives = {
      "Template directives (default %D-%b-img%x.%e):",
      "  %b  old base name        %e  extension            %D  date as %Y%m%d",
      "  %Y  year, 4 digits       %y  year, 2 digits       %m  month 01-12",
      "  %d  day 01-31            %H  hour 00-23           %h  hour 01-12",
      "  %M  minute 00-59         %S  second 00-59         %p  AM or PM",
      "  %j  day of year 001-366  %w  weekday 0-6, Sun 0   %U  week, Sunday first",
      "  %W  week, Monday first   %K  month name           %k  month, 3 letters",
      "  %L  weekday name         %l  weekday, 3 letters   %x  width x height",
      "  %X  width X height       %n  counter, 6 digits    %4n counter, 4 digits",
      "  %%  a percent sign",
  };
  // The heading shows DEFAULT_TEMPLATE put in place of "{template}".
  EXPECT_TRUE(has_block(lines_of(usage_text(Language::Japanese, "diziv")), directives));
}

TEST(Usage, IsPlainAsciiInShortLines) {
  for (const JobCase& c : JOB_CASES) {
    std::string text = usage_text(Language::Japanese, c.name);
    ASSERT_FALSE(text.empty());
    // Every line, the last one included, must end in "\n".
    EXPECT_EQ(text.back(), '\n') << c.name;
    for (unsigned char byte : text) {
      // Only newline and printable ASCII are allowed; tabs and carriage returns fail here.
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << c.name << ": " << int{byte};
    }
    // 79 is the longest line allowed.
    for (const std::string& line : lines_of(text)) EXPECT_LE(line.size(), 79u) << line;
  }
}

}  // namespace
