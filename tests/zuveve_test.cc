// zuveve: the HTML index page of the recognised pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/version.h"
#include "html/html_page.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

// The character set of the names' bytes: the ANSI code page's on Windows;
// under the C locale (run_program_as) Shift-JIS on POSIX.
std::string page_charset() {
  // Windows takes the name from the ANSI code page as a single-byte encoding, while POSIX under
  // the C locale gets Shift_JIS.
  return platform::testing::is_windows()
             ? charset_name(platform::name_code_page(), platform::Encoding::SingleByte)
             : "Shift_JIS";
}

// Built once before the tests run: the head that every page of this version must begin with,
// charset included.
const std::string HEAD = std::string(
                             "<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\n"
                             "<META content=\"Pixolan (zuveve) Ver.") +
                         VERSION +
                         " for Windows\" name=\"GENERATOR\">\n"
                         "<META http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                         page_charset() +
                         "\">\n"
                         "<HEAD>\n<BODY BGCOLOR=\"#CFFFCF\">\n";
const std::string TAIL = "</BODY>\n</HTML>\n";

// src is the link, URL-escaped, while shown serves as both the ALT text and the visible caption,
// HTML-escaped. The two differ for names like "a#b.png".
std::string img(const std::string& src, const std::string& shown, int width, int height) {
  return "<IMG SRC=\"" + src + "\" ALT=\"" + shown + "\" WIDTH=\"" + std::to_string(width) +
         "\" HIGHT=\"" + std::to_string(height) +
         "\" ALIGN=\"top\" ALIGN=\"left\" VSPACE=\"0\" HSPACE=\"5\" BORDER=\"1\">" + shown +
         "<BR CLEAR=\"all\">\n";
}

}  // namespace

TEST(Zuveve, WritesOneLinePerPictureWithSeparators) {
  ScratchDir dir;
  dir.write("a.gif", read_sample("sample.gif"));
  dir.write("notes.txt", "not a picture");
  dir.write("b.bmp", read_sample("sample.bmp"));
  dir.write("c.png", tiny_png(120, 80));
  // An existing page of this program, padded with 5000 newlines, must be replaced whole, leaving
  // none of its old tail.
  dir.write("zuveve.html", HEAD + img("older.png", "older.png", 1, 1) + std::string(5000, '\n'));
  ProgramResult r =
      run_program_as("zuveve", {"a.gif", "notes.txt", "missing.png", "b.bmp", "c.png"}, dir.path());
  // The missing file is said, and makes the exit code 2.
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "missing.png: " + open_failure_text(dir.path(), "missing.png") + "\n");
  // notes.txt is passed over without a word. Only the three pictures appear, in argument order,
  // with "<BR>\n" between them.
  EXPECT_EQ(dir.read("zuveve.html"), HEAD + img("a.gif", "a.gif", 16, 12) + "<BR>\n" +
                                         img("b.bmp", "b.bmp", 10, 7) + "<BR>\n" +
                                         img("c.png", "c.png", 120, 80) + TAIL);
}

// With -n no page is written, an old one stays as it was, and the
// pictures it would list are counted; Info prints as without it.
TEST(Zuveve, DryRunWritesNoPage) {
  ScratchDir dir;
  dir.write("a.gif", read_sample("sample.gif"));
  dir.write("notes.txt", "not a picture");
  dir.write("c.png", tiny_png(120, 80));
  const std::string old_page = HEAD + img("older.png", "older.png", 1, 1) + TAIL;
  dir.write("zuveve.html", old_page);
  ProgramResult r = run_program_as("zuveve", {"-n", "a.gif", "notes.txt", "c.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  // The count 2 is a.gif and c.png; notes.txt is not a picture, so it is not counted.
  EXPECT_EQ(r.out, "zuveve.html not written (a dry run); pictures it would list: 2\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.read("zuveve.html"), old_page);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.gif", "c.png", "notes.txt", "zuveve.html"}));

  ProgramResult info = run_program_as("zarizo", {"-n", "c.png", "notes.txt"}, dir.path());
  ProgramResult plain = run_program_as("zarizo", {"c.png", "notes.txt"}, dir.path());
  // The first check pins info's first line to c.png's report and the rest to plain's; the second
  // asks that the two outputs be equal as a whole.
  EXPECT_EQ(info.out, png_line("c.png", 120, 80) + plain.out.substr(plain.out.find('\n') + 1));
  EXPECT_EQ(info.out, plain.out);
  EXPECT_EQ(info.exit_code, 0);
}

TEST(Zuveve, EscapesNamesAndKeepsNoLeftovers) {
  struct Case {
    std::string name, src, alt;
    uint32_t width, height;
  } cases[] = {
      {"long&name\".png", "long&amp;name%22.png", "long&amp;name&quot;.png", 1, 2},
      {"x", "x", "x.", 3, 4},  // no extension: "x."
      {"<b>.a&b", "&lt;b&gt;.a&amp;b", "&lt;b&gt;.a&amp;b", 5, 6},
      {"a&b.png", "a&amp;b.png", "a&amp;b.png", 7, 8},
  };
  ScratchDir dir;
  std::vector<std::string> args;
  std::string body;
  for (const Case& c : cases) {
    // Windows forbids '"', '<' and '>' in names.
    if (platform::testing::is_windows() && c.name.find_first_of("\"<>") != std::string::npos)
      continue;
    dir.write(c.name, tiny_png(c.width, c.height));
    args.push_back(c.name);
    // The separator comes before every entry but the first, so a skipped case leaves no stray
    // "<BR>".
    body += (body.empty() ? "" : "<BR>\n") + img(c.src, c.alt, c.width, c.height);
  }
  ProgramResult r = run_program_as("zuveve", args, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(dir.read("zuveve.html"), HEAD + body + TAIL);
  std::vector<std::string> files = dir.list();
  EXPECT_EQ(std::count(files.begin(), files.end(), "zuveve.html"), 1);
  // Exactly one page plus the pictures: no temporary file may remain beside them.
  EXPECT_EQ(files.size(), args.size() + 1);
}

TEST(Zuveve, NamesWithUrlSyntaxStillShow) {
  ScratchDir dir;
  dir.write("a#b.png", tiny_png(1, 1));
  dir.write("50% & more.png", tiny_png(2, 2));
  ProgramResult r = run_program_as("zuveve", {"a#b.png", "50% & more.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(dir.read("zuveve.html"),
            HEAD + img("a%23b.png", "a#b.png", 1, 1) + "<BR>\n" +
                img("50%25%20&amp;%20more.png", "50% &amp; more.png", 2, 2) + TAIL);
}

TEST(Zuveve, PageGoesToTheFirstPicturesDirectory) {
  ScratchDir dir;
  dir.write("sub/a.gif", read_sample("sample-animated.gif"));
  dir.write("b.png", tiny_png(64, 64));
  ProgramResult r = run_program_as("zuveve", {"sub/a.gif", "b.png"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  // The page goes beside the first picture, in sub, and later pictures are linked relative to it,
  // so b.png becomes ../b.png.
  EXPECT_FALSE(dir.exists("zuveve.html"));
  EXPECT_EQ(dir.read("sub/zuveve.html"), HEAD + img("a.gif", "a.gif", 8, 6) + "<BR>\n" +
                                             img("../b.png", "b.png", 64, 64) + TAIL);
}

TEST(Zuveve, NoPictureNoPage) {
  ScratchDir dir;
  dir.write("notes.txt", "hello");
  dir.write("sub/other.txt", "hello");
  // A non-picture, a missing file and a directory give no picture at all, so no page is created.
  // The missing file and the directory still make the exit code 2.
  ProgramResult r = run_program_as("zuveve", {"notes.txt", "missing.gif", "sub"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "missing.gif: " + open_failure_text(dir.path(), "missing.gif") +
                       "\nsub: " + std::string(std::strerror(EISDIR)) + "\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"notes.txt", "sub"}));
}

TEST(Zuveve, PageThatCannotBeCreatedEndsTheRun) {
  ScratchDir dir;
  dir.write("zuveve.html/keep", "a directory stands where the page would go");
  dir.write("a.png", tiny_png(1, 1));
  dir.write("sub/b.png", tiny_png(1, 1));
  ProgramResult r = run_program_as("zuveve", {"a.png", "sub/b.png"}, dir.path());
  // A directory standing under the page's name makes creation fail: exit 3, with nothing on
  // standard output.
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "zuveve.html " + sjis("を作成出来ません．") + "\n");
  // The remaining arguments are not processed: no page in sub.
  EXPECT_FALSE(dir.exists("sub/zuveve.html"));
}

TEST(Zuveve, ReplacesOnlyAPageOfThisProgram) {
  const std::string hand_made =
      "<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\n</HEAD>\n<BODY>my own page</BODY>\n</HTML>\n";
  // Carries the generator META, but with the name in capitals and another version, and it has no
  // charset META.
  const std::string older =
      "<HTML>\n<HEAD>\n<TITLE>ZUVEVE</TITLE>\n"
      "<META content=\"Pixolan (ZUVEVE) Ver.0.98 for Windows\" name=\"GENERATOR\">\n"
      "<HEAD>\n<BODY BGCOLOR=\"#CFFFCF\">\nold lines\n</BODY>\n</HTML>\n";
  // In these cases a file is replaced only when it reads as a page of this program. The hand-made
  // page shares the first three lines but has no generator META, and a picture is not HTML at all.
  struct Case {
    const char* what;
    std::string existing;
    bool replaced;
  } cases[] = {
      {"a picture under the page's name", tiny_png(2, 2), false},
      {"a hand-made page with the same first lines", hand_made, false},
      {"a page of this run's version", HEAD + TAIL, true},
      {"a page of an older version, the name in capitals", older, true},
  };
  // Each case gets a fresh directory, so one case's page cannot affect the next.
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("zuveve.html", c.existing);
    dir.write("a.png", tiny_png(1, 1));
    dir.write("sub/b.png", tiny_png(1, 1));
    ProgramResult r = run_program_as("zuveve", {"a.png", "sub/b.png"}, dir.path());
    if (c.replaced) {
      EXPECT_EQ(r.exit_code, 0) << c.what;
      EXPECT_EQ(r.err, "") << c.what;
      EXPECT_EQ(dir.read("zuveve.html"), HEAD + img("a.png", "a.png", 1, 1) + "<BR>\n" +
                                             img("sub/b.png", "b.png", 1, 1) + TAIL)
          << c.what;
    } else {
      // The cannot-create message; the file stays as it was, the run ends.
      EXPECT_EQ(r.exit_code, 3) << c.what;
      EXPECT_EQ(r.err, "zuveve.html " + sjis("を作成出来ません．") + "\n") << c.what;
      EXPECT_EQ(dir.read("zuveve.html"), c.existing) << c.what;
      EXPECT_FALSE(dir.exists("sub/zuveve.html")) << c.what;
    }
    // Both outcomes leave the same listing: a replaced page keeps its name, and a refused one
    // stays untouched.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "sub", "zuveve.html"})) << c.what;
  }
}
