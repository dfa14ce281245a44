// diziv: renaming pictures by a name template, restoring the old names,
// the counter file and the undo file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>

#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

// 5 March 2002, 14:30:07 UTC.
constexpr std::time_t MARCH_5_2002 = 1015338607;

const std::string NAME_EXISTS_BEFORE = sjis("ファイル名 ");
const std::string NAME_EXISTS_AFTER = sjis(" は既に存在しています．") + "\n";

std::string name_exists(const std::string& name) {
  return NAME_EXISTS_BEFORE + name + NAME_EXISTS_AFTER;
}

// The undo file's line that renames `new_name` back to `old_name`, both in
// the undo file's directory, on the system under test.
std::string undo_line(const std::string& new_name, const std::string& old_name) {
  if (platform::testing::is_windows()) return "ren \"" + new_name + "\" \"" + old_name + "\"\r\n";
  return "r '" + new_name + "' '" + old_name + "'\n";
}

// The lines of an undo file that rename, without its header and tail.
std::string rename_lines(const std::string& text) {
  std::string lines;
  for (size_t at = 0, end; at < text.size(); at = end) {
    end = std::min(text.find('\n', at), text.size() - 1) + 1;
    std::string line = text.substr(at, end - at);
    if (line.starts_with("r '") || line.starts_with("ren ")) lines += line;
  }
  return lines;
}

// The undo file's name for the run's time: U<time>.sh or U<time>.BAT.
const char* const UNDO_EXTENSION = platform::testing::is_windows() ? "BAT" : "sh";

// Dates in names follow TZ: every test runs in UTC.
class Diziv : public ::testing::Test {
 protected:
  // A sound PNG picture last modified at `when`.
  void picture(const std::string& name, uint32_t width = 640, uint32_t height = 480,
               std::time_t when = MARCH_5_2002) {
    dir_.write(name, tiny_png(width, height));
    set_time(name, when);
  }
  void set_time(const std::string& name, std::time_t when) {
    ASSERT_TRUE(platform::testing::set_file_time(dir_.path() + "/" + name, when));
  }
  ProgramResult diziv(const std::vector<std::string>& args, const std::string& input = "") {
    return run_program_as("diziv", args, dir_.path(), input);
  }

  ScopedTimeZone utc_{"UTC"};
  ScratchDir dir_;
};

TEST_F(Diziv, RenamesByTheDefaultTemplateAndCreatesTheCounterFile) {
  picture("a.b.png");
  picture("c.d.png", 3, 2);
  dir_.write("notes.txt", "not a picture");
  ProgramResult r = diziv({"a.b.png", "notes.txt", "c.d.png"});
  EXPECT_EQ(r.exit_code, 0);
  // With a counter file or without, the base name runs to the last ".".
  EXPECT_EQ(r.out,
            "[a.b.png]->[20020305-a.b-img640x480.png] [c.d.png]->[20020305-c.d-img3x2.png] ");
  EXPECT_EQ(r.err, "\n\n");
  EXPECT_EQ(dir_.list(),
            (std::vector<std::string>{"20020305-a.b-img640x480.png", "20020305-c.d-img3x2.png",
                                      "diziv.CNT", "notes.txt"}));
  EXPECT_EQ(dir_.read("diziv.CNT"), "\"%D-%b-img%x.%e\"\t\"-\"\t000002\t\r\n");

  // Template-made names are left alone and not counted.
  r = diziv({"20020305-a.b-img640x480.png", "20020305-c.d-img3x2.png"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir_.read("diziv.CNT"), "\"%D-%b-img%x.%e\"\t\"-\"\t000002\t\r\n");
}

// A file named -r that a wildcard matches is a file like any other: it
// neither picks Restore nor stops the renames.
TEST_F(Diziv, WildcardMatchNamedLikeAnOptionIsAFile) {
  picture("a.png");
  dir_.write("-r", "not a picture");
  ProgramResult r = diziv({"*"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[a.png]->[20020305-a-img640x480.png] ");
  EXPECT_EQ(r.err, "\n");
  EXPECT_EQ(dir_.list(),
            (std::vector<std::string>{"-r", "20020305-a-img640x480.png", "diziv.CNT"}));
}

TEST_F(Diziv, NumberingGoesOnAcrossRunsAndPerDirectory) {
  picture("a.png");
  picture("sub/b.png");
  ProgramResult r = diziv({"-f", "P%3n", "a.png", "sub/b.png"});
  EXPECT_EQ(r.out, "[a.png]->[P001.png] [b.png]->[P001.png] ");
  EXPECT_TRUE(dir_.exists("P001.png"));
  EXPECT_TRUE(dir_.exists("sub/P001.png"));
  EXPECT_EQ(dir_.read("sub/diziv.CNT"), "\"P%3n.%e\"\t000001\r\n");

  // P001.png fits its zero-filled counter and is not renumbered.
  picture("c.png");
  r = diziv({"-f", "P%3n", "P001.png", "c.png"});
  EXPECT_EQ(r.out, "[c.png]->[P002.png] ");
  EXPECT_EQ(dir_.read("diziv.CNT"), "\"P%3n.%e\"\t\"-\"\t000002\t\r\n");
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"P001.png", "P002.png", "diziv.CNT", "sub"}));
}

TEST_F(Diziv, TemplateAndCounterFromTheCounterFile) {
  const std::string before =
      "// holiday pictures\r\n"
      "\"%D-%b-img%x.%e\"\t000007\r\n"
      "\"IMG%3n.%e\"\t41\t// camera two\r\n"
      "no line end";
  dir_.write("diziv.CNT", before);
  picture("x.y.png");
  ProgramResult r = diziv({"x.y.png"});
  EXPECT_EQ(r.out, "[x.y.png]->[IMG042.png] ");
  EXPECT_EQ(dir_.read("diziv.CNT"),
            "// holiday pictures\r\n"
            "\"%D-%b-img%x.%e\"\t000007\r\n"
            "no line end\r\n"
            "\"IMG%3n.%e\"\t\"-\"\t000042\t// camera two\r\n");
}

TEST_F(Diziv, DamagedPictureGetsBadBeforeItsExtension) {
  std::string png = tiny_png(3, 2);
  dir_.write("broken.png", png.substr(0, png.size() - 12));  // no IEND
  set_time("broken.png", MARCH_5_2002);
  dir_.write("noext", png.substr(0, png.size() - 12));
  set_time("noext", MARCH_5_2002);
  ProgramResult r = diziv({"broken.png", "noext"});
  // The default template gives a name without extension a final ".".
  EXPECT_EQ(
      r.out,
      "[broken.png]->[20020305-broken-img3x2.bad.png] [noext]->[20020305-noext-img3x2.bad.] ");
  // A name without any "." gets the marker at its end.
  dir_.write("diziv.CNT", "\"N%n\"\t0\r\n");
  r = diziv({"20020305-noext-img3x2.bad."});
  EXPECT_EQ(r.out, "[20020305-noext-img3x2.bad.]->[N000001.bad] ");
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"20020305-broken-img3x2.bad.png", "N000001.bad",
                                                   "diziv.CNT"}));
}

TEST_F(Diziv, ExistingNameIsNeverReplacedButStillCounted) {
  picture("a.png");
  dir_.write("P000001.png", "precious");
  ProgramResult r = diziv({"-f", "P%n", "a.png"});
  EXPECT_EQ(r.out, "[a.png]->[P000001.png] ");
  EXPECT_EQ(r.err, name_exists("P000001.png") + "\n");
  EXPECT_EQ(dir_.read("P000001.png"), "precious");
  EXPECT_TRUE(dir_.exists("a.png"));
  EXPECT_EQ(dir_.read("diziv.CNT"), "\"P%n.%e\"\t000001\r\n");
  // The next run takes the next number.
  r = diziv({"-f", "P%n", "a.png"});
  EXPECT_EQ(r.out, "[a.png]->[P000002.png] ");
  EXPECT_EQ(dir_.read("P000002.png"), tiny_png(640, 480));
}

TEST_F(Diziv, PromptsAtEachRenameWithCapitalV) {
  picture("a.png");
  picture("b.png");
  ProgramResult r = diziv({"-V", "-u", "-f", "Q%n", "a.png", "b.png"}, "yyn");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "Format: [Q%n.%e] [a.png]->[Q000001.png] [b.png]->[Q000002.png] ");
  EXPECT_EQ(r.err, "use this FORMAT ?: Yes/[No]:y\nRename ?: Yes/[No]:y\nRename ?: Yes/[No]:n\n");
  EXPECT_TRUE(dir_.exists("Q000001.png"));
  EXPECT_TRUE(dir_.exists("b.png"));
  // The declined rename was counted all the same, but is not in the undo file.
  EXPECT_EQ(dir_.read("diziv.CNT"), "\"Q%n.%e\"\t\"-\"\t000002\t\r\n");
  std::vector<std::string> files = dir_.list();
  ASSERT_EQ(files.size(), 4u);  // Q000001.png, U<time>.sh or .BAT, b.png, diziv.CNT
  EXPECT_EQ(rename_lines(dir_.read(files[1])), undo_line("Q000001.png", "a.png"));
}

TEST_F(Diziv, StartPromptWithSmallV) {
  picture("a.png");
  ProgramResult r = diziv({"-v", "a.png"}, "n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Format: [%D-%b-img%x.%e] ");
  EXPECT_EQ(r.err, "use this FORMAT ?: Yes/[No]:n\n");
  EXPECT_EQ(dir_.list(), std::vector<std::string>{"a.png"});

  // Accepted: each pair still ends its line at -v.
  picture("b.png");
  r = diziv({"-v", "a.png", "b.png"}, "y");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "Format: [%D-%b-img%x.%e] [a.png]->[20020305-a-img640x480.png] "
            "[b.png]->[20020305-b-img640x480.png] ");
  EXPECT_EQ(r.err, "use this FORMAT ?: Yes/[No]:y\n\n\n");
}

TEST_F(Diziv, RestoreGivesTheOldNamesBack) {
  picture("IMG_1.png");
  picture("IMG_2.png");
  ASSERT_EQ(diziv({"IMG_1.png", "IMG_2.png"}).exit_code, 0);
  dir_.write("IMG_2.png", "came back meanwhile");
  picture("plain.png");
  ProgramResult r =
      diziv({"-r", "20020305-IMG_1-img640x480.png", "20020305-IMG_2-img640x480.png", "plain.png"});
  EXPECT_EQ(r.out,
            "[20020305-IMG_1-img640x480.png]->[IMG_1.png]\n"
            "[20020305-IMG_2-img640x480.png]->[IMG_2.png]\n");
  EXPECT_EQ(r.err, name_exists("IMG_2.png"));
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"20020305-IMG_2-img640x480.png", "IMG_1.png",
                                                   "IMG_2.png", "diziv.CNT", "plain.png"}));
  EXPECT_EQ(dir_.read("IMG_2.png"), "came back meanwhile");
}

// Rename, then restore, gives every name back byte for byte; the counter
// file made by the first rename is there for the others. (The matcher's
// tests hold the names with the template's own separator.)
TEST_F(Diziv, RenameThenRestoreGivesEveryNameBack) {
  // None shares the default template's "-": those count as renamed already.
  std::vector<std::string> names = {
      "a_b.png",  "my.trip.2019.png", ".png",      "a b (1).PNG",
      "100%.png", "50%off%b.png",     "x.bad.png", "[x]{y}~@.png",
  };
  // Names that the system's code page, its rules or the 260-byte paths of
  // the A functions on Windows may not hold.
  if (!platform::testing::is_windows()) {
    names.push_back(std::string(200, 'n') + ".png");
    names.push_back("photo");                 // no ".": renamed to a name ending in "."
    names.push_back("\x95\x5c\x8e\xa6.png");  // Shift-JIS
    names.push_back("caf\xc3\xa9.png");       // UTF-8
  }
  for (const std::string& name : names) picture(name);
  picture("wide.png", 40000, 30000);
  names.push_back("wide.png");
  std::vector<std::string> args = {"--"};
  args.insert(args.end(), names.begin(), names.end());
  ProgramResult r = diziv(args);
  ASSERT_EQ(r.exit_code, 0) << r.err;

  std::vector<std::string> renamed = dir_.list();
  std::erase(renamed, "diziv.CNT");
  ASSERT_EQ(renamed.size(), names.size());
  for (const std::string& name : names)
    EXPECT_EQ(std::count(renamed.begin(), renamed.end(), name), 0) << name;
  args = {"-r", "--"};
  args.insert(args.end(), renamed.begin(), renamed.end());
  r = diziv(args);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  names.push_back("diziv.CNT");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir_.list(), names);
}

// A dry run says, one line per file on standard output, what the run would
// do, counting as it would, and changes nothing: no rename, counter file,
// undo file, clean-up of a killed run's leftovers or lock.
TEST_F(Diziv, DryRunSaysWhatItWouldDoAndChangesNothing) {
  const std::string counter = "// mine\r\n\"P%n.%e\"\t000007\r\n";
  const std::string leftover = "diziv.CNT.tmp" + std::to_string(INT_MAX);
  dir_.write("diziv.CNT", counter);
  dir_.write(leftover, "\"P%n.%e\"\t000003\r\n");
  picture("a.png");
  picture("b.png");
  picture("P000002.png");
  dir_.write("P000009.png", "taken");
  dir_.write("notes.txt", "not a picture");
  std::string png = tiny_png(3, 2);
  dir_.write("broken.png", png.substr(0, png.size() - 12));  // no IEND
  picture("c.png");
  const std::vector<std::string> before = dir_.list();

  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-n", "-u"}, std::vector<std::string>{"-n", "-V"}}) {
    std::vector<std::string> args = options;
    for (const char* name : {"a.png", "P000002.png", "notes.txt", "b.png", "broken.png", "c.png"})
      args.push_back(name);
    ProgramResult r = diziv(args, "y\n");
    // b.png would keep its name, as in the run itself: 2.
    EXPECT_EQ(r.exit_code, 2);
    const std::string plan =
        "[a.png]->[P000008.png]\n"
        "[P000002.png] its name fits the template [P%n.%e]\n"
        "[notes.txt] it is not a picture\n"
        "[b.png] the new name [P000009.png] exists\n"
        "[broken.png]->[P000010.bad.png] it is damaged and gets \".bad\"\n"
        "[c.png]->[P000011.png]\n";
    // -V shows the template and asks once, never for each file.
    if (options[1] == "-V")
      EXPECT_EQ(r.out, "Format: [P%n.%e] " + plan);
    else
      EXPECT_EQ(r.out, plan);
    EXPECT_EQ(r.err, options[1] == "-V" ? "use this FORMAT ?: Yes/[No]:y\n" : "");
    EXPECT_EQ(dir_.list(), before);
    EXPECT_EQ(dir_.read("diziv.CNT"), counter);
    EXPECT_FALSE(dir_.exists(WINDOWS_LOCK_FILE));
  }
  // A "no" to the template ends the run with 1.
  ProgramResult r = diziv({"-n", "-v", "a.png"}, "n\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Format: [P%n.%e] ");
}

// The plan counts the names it gives as taken and those it takes away as
// free; reserved names are said.
TEST_F(Diziv, DryRunPlansNamesOneAfterAnother) {
  picture("p.png");
  picture("q.png");
  ProgramResult r = diziv({"-n", "-f", "same", "p.png", "q.png"});
  EXPECT_EQ(r.out,
            "[p.png]->[same.png]\n"
            "[q.png] the new name [same.png] exists\n");

  // Restore: xa.png frees its name for xxa.png; b.png stands in the way of xb.png.
  picture("xa.png");
  picture("xxa.png");
  picture("xb.png");
  picture("b.png");
  r = diziv({"-n", "-r", "-f", "x%b", "xa.png", "xxa.png", "xb.png", "b.png"});
  EXPECT_EQ(r.out,
            "[xa.png]->[a.png]\n"
            "[xxa.png]->[xa.png]\n"
            "[xb.png] the new name [b.png] exists\n"
            "[b.png] its name fits no template\n");
  EXPECT_EQ(r.err, "");

  // A name the program keeps for its own files.
  picture("x.CNT");
  r = diziv({"-n", "-f", "diziv", "x.CNT"});
  EXPECT_EQ(r.out,
            "[x.CNT] the new name [diziv.CNT] is a name the program keeps for its own files\n");
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"b.png", "p.png", "q.png", "x.CNT", "xa.png",
                                                   "xb.png", "xxa.png"}));
}

TEST_F(Diziv, RestoreTriesTheFTemplateAlsoWithoutACounterFile) {
  picture("P000012~cat.png");
  picture("20020305-dog-img640x480.png");
  ProgramResult r = diziv({"-o", "-f", "P%n~%b", "P000012~cat.png", "20020305-dog-img640x480.png"});
  EXPECT_EQ(r.out,
            "[P000012~cat.png]->[cat.png]\n"
            "[20020305-dog-img640x480.png]->[dog.png]\n");
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"cat.png", "dog.png"}));

  // With a counter file: -f, then the file's last template.
  dir_.write("diziv.CNT", "\"A%n_%b.%e\" 3\r\n\"B%n_%b.%e\" 1\r\n");
  picture("A1_x.png");
  picture("B1_y.png");
  picture("C1_z.png");
  r = diziv({"-r", "-f", "C%n_%b", "A1_x.png", "B1_y.png", "C1_z.png"});
  EXPECT_EQ(r.out, "[B1_y.png]->[y.png]\n[C1_z.png]->[z.png]\n");
}

TEST_F(Diziv, UndoFileListsEachRename) {
  picture("a b.png");
  picture("sub/c.png");
  dir_.write("sub/P000001.png", "taken");
  ProgramResult r = diziv({"-u", "-f", "P%n", "a b.png", "sub/c.png"});
  EXPECT_EQ(r.exit_code, 2);  // sub/c.png's new name is taken
  std::vector<std::string> files = dir_.list();
  ASSERT_EQ(files.size(), 4u);  // P000001.png, U<time>.sh or .BAT, diziv.CNT, sub
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      files[1], m,
      std::regex(std::string("U(\\d{4})(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)\\.") +
                 UNDO_EXTENSION)));
  const std::string time =
      m.str(1) + "/" + m.str(2) + "/" + m.str(3) + " " + m.str(4) + ":" + m.str(5) + ":" + m.str(6);
  if (platform::testing::is_windows()) {
    const std::string code_page = std::to_string(platform::name_code_page());
    EXPECT_EQ(dir_.read(files[1]),
              "rem " + time +
                  "\r\n\r\n"
                  "@cd /d \"%~dp0\"\r\n"
                  "@setlocal disabledelayedexpansion\r\n"
                  "@for /f \"tokens=*\" %%a in ('chcp') do @for %%b in (%%a) do @set "
                  "\"undo_cp=%%~nb\"\r\n"
                  "@chcp " +
                  code_page +
                  " >nul 2>&1\r\n"
                  "ren \"P000001.png\" \"a b.png\"\r\n"
                  "@if defined undo_cp chcp %undo_cp% >nul 2>&1\r\n");
  } else {
    EXPECT_EQ(
        dir_.read(files[1]),
        "#!/bin/sh\n"
        "# " +
            time +
            "\n"
            "case $0 in */*) cd -- \"${0%/*}\" || exit 1;; esac\n"
            "r() { if [ -e \"$2\" ] || [ -h \"$2\" ]; then printf 'not restored, %s exists\\n' "
            "\"$2\" >&2; else mv -- \"$1\" \"$2\" || printf 'not restored: %s\\n' \"$1\" >&2; "
            "fi; }\n"
            "r 'P000001.png' 'a b.png'\n");
  }
  // sub/c.png met a taken name and is not listed.
  EXPECT_TRUE(dir_.exists("sub/c.png"));
}

TEST_F(Diziv, UndoFileOfAnEarlierRunIsNeverReplaced) {
  // Undo files for this second and the next few already exist.
  std::vector<std::string> earlier;
  for (std::time_t t = std::time(nullptr), end = t + 4; t < end; ++t) {
    std::tm local = *std::gmtime(&t);
    char name[64];
    std::strftime(name, sizeof name, "U%Y%m%d%H%M%S.", &local);
    std::strcat(name, UNDO_EXTENSION);
    dir_.write(name, "earlier run");
    earlier.push_back(name);
  }
  picture("a.png");
  ProgramResult r = diziv({"-u", "a.png"});
  EXPECT_EQ(r.exit_code, 0);
  for (const std::string& name : earlier) EXPECT_EQ(dir_.read(name), "earlier run");
  std::vector<std::string> files = dir_.list();
  EXPECT_EQ(files.size(), earlier.size() + 3);  // + the new undo file, picture, counter file
  bool found = false;
  for (const std::string& name : files)
    if (name.starts_with("U") && dir_.read(name) != "earlier run") {
      found = true;
      EXPECT_EQ(rename_lines(dir_.read(name)), undo_line("20020305-a-img640x480.png", "a.png"));
    }
  EXPECT_TRUE(found);
}

TEST_F(Diziv, CounterFileThatIsADirectoryPassesTheDirectoryOver) {
  // A directory stands where the counter file would be: no count can be
  // kept there, so no picture of that directory is renamed.
  dir_.write("diziv.CNT/keep", "x");
  picture("a.png");
  picture("b.png");
  ProgramResult r = diziv({"-f", "P%n", "a.png", "b.png"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "diziv.CNT: " + std::string(std::strerror(EISDIR)) + "\n");
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"a.png", "b.png", "diziv.CNT"}));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() + "/diziv.CNT"));
}

TEST_F(Diziv, LongExpansionIsCutAtTheNameLimit) {
  picture("a.png");
  std::string templ(300, 'n');
  ProgramResult r = diziv({"-f", templ, "a.png"});
  EXPECT_EQ(r.out, "[a.png]->[" + std::string(255, 'n') + "] ");
  // Listed, not looked up: with the directory in front, the path is longer
  // than Windows takes.
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"diziv.CNT", std::string(255, 'n')}));

  // Never inside a character: "表" (Shift-JIS, its second byte a "\\")
  // across the limit goes whole. Bytes 254 and 255 hold the 63rd "表" of
  // the second copy of the base name.
  std::string hyou;
  for (int i = 0; i < 63; ++i) hyou += "\x95\x5c";
  const std::string base = "c" + hyou;  // 127 bytes
  dir_.write(base + ".png", tiny_png(1, 1));
  r = diziv({"-f", "xy%b%b", base + ".png"});
  EXPECT_EQ(r.out, "[" + base + ".png]->[xy" + base + "c" + hyou.substr(0, 124) + "] ");
}

}  // namespace

namespace {

TEST_F(Diziv, TemplateFromTheCounterFileCannotMoveAPictureAway) {
  dir_.write("sub/diziv.CNT", "\"../%b.%e\"\t0\r\n");
  picture("sub/a.png");
  ProgramResult r = diziv({"sub/a.png"});
  EXPECT_EQ(r.out, "[a.png]->[../a.png] ");
  EXPECT_EQ(r.err, "errno: 22 Invalid argument\n\n");
  EXPECT_TRUE(dir_.exists("sub/a.png"));
  EXPECT_FALSE(dir_.exists("a.png"));
}

}  // namespace

namespace {

TEST_F(Diziv, EachFileStartsFromAFreshEntry) {
  // A JFIF picture without a frame header has no size of its own.
  picture("a.png", 16, 12);
  dir_.write("b.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01"
                                  "\x00\x00\xFF\xD9",
                                  22));
  set_time("b.jpg", MARCH_5_2002);
  ProgramResult r = diziv({"-f", "%b-%x", "a.png", "b.jpg"});
  EXPECT_EQ(r.out, "[a.png]->[a-16x12.png] [b.jpg]->[b-0x0.jpg] ");
}

TEST_F(Diziv, ADirectoryWithAnotherTemplateAsksForItOnce) {
  picture("a.png");
  dir_.write("sub/diziv.CNT", "\"S%n.%e\"\t000004\r\n");
  picture("sub/b.png");
  picture("sub/c.png");
  // "sub" and "./sub" are one directory: one question; a "no" passes over
  // its pictures and leaves its counter file as it was.
  ProgramResult r = diziv({"-v", "a.png", "sub/b.png", "./sub/c.png"}, "yn");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "Format: [%D-%b-img%x.%e] [a.png]->[20020305-a-img640x480.png] "
            "Format: [S%n.%e] ");
  EXPECT_EQ(r.err, "use this FORMAT ?: Yes/[No]:y\n\nuse this FORMAT ?: Yes/[No]:n\n");
  EXPECT_EQ(dir_.read("sub/diziv.CNT"), "\"S%n.%e\"\t000004\r\n");
  EXPECT_TRUE(dir_.exists("sub/b.png"));
  EXPECT_TRUE(dir_.exists("sub/c.png"));

  // Confirmed, the directory's template is the one used.
  r = diziv({"-v", "sub/b.png", "./sub/c.png"}, "yy");
  EXPECT_EQ(r.out,
            "Format: [%D-%b-img%x.%e] Format: [S%n.%e] [b.png]->[S000005.png] "
            "[c.png]->[S000006.png] ");
  EXPECT_EQ(r.err, "use this FORMAT ?: Yes/[No]:y\nuse this FORMAT ?: Yes/[No]:y\n\n\n");
}

TEST_F(Diziv, DamagedPictureWithALongNameKeepsItsMarker) {
  if (platform::testing::is_windows())
    GTEST_SKIP() << "a name of 255 bytes does not fit the 260-byte paths of the A functions, and "
                    "the locale does not choose the encoding there";
  std::string png = tiny_png(3, 2);
  png.resize(png.size() - 12);  // no IEND
  struct Case {
    const char* locale;
    std::string base;     // the old base name
    std::string renamed;  // what the default template makes of it
  };
  const std::string hyou_utf8 = "\xe8\xa1\xa8";  // three bytes
  const std::string hyou_sjis = "\x95\x5c";      // two bytes, the second a "\\"
  const Case cases[] = {
      // 9 + 240 + 8 = 257 bytes: two "x" go, just before ".bad".
      {"C", std::string(240, 'x'), "20020305-" + std::string(238, 'x') + ".bad.png"},
      // Whole UTF-8 characters: 9 + 3 + 3 * 78 + 8 = 254 bytes fit.
      {"C.UTF-8",
       std::string(3, 'y') +
           [&] {
             std::string s;
             for (int i = 0; i < 80; ++i) s += hyou_utf8;
             return s;
           }(),
       "20020305-yyy" +
           [&] {
             std::string s;
             for (int i = 0; i < 78; ++i) s += hyou_utf8;
             return s;
           }() +
           ".bad.png"},
      // Whole Shift-JIS characters: 9 + 1 + 2 * 118 + 8 = 254 bytes.
      {"C",
       "z" +
           [&] {
             std::string s;
             for (int i = 0; i < 120; ++i) s += hyou_sjis;
             return s;
           }(),
       "20020305-z" +
           [&] {
             std::string s;
             for (int i = 0; i < 118; ++i) s += hyou_sjis;
             return s;
           }() +
           ".bad.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ScratchDir dir;
    dir.write(c.base + ".png", png);
    ProgramResult r =
        run_program_as("diziv", {"-f", "20020305-%b", c.base + ".png"}, dir.path(), "", c.locale);
    EXPECT_EQ(r.err, "\n");
    EXPECT_LE(c.renamed.size(), 255u);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{c.renamed, "diziv.CNT"}));
  }
}

}  // namespace
