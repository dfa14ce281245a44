// Whole trees and file lists: --recursive, --files-from with -0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <regex>

#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

const std::string NOT_A_PICTURE = sjis(":\t 画像ファイルではありません．") + "\n";

bool make_symlink(const std::string& target, const std::string& link) {
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  return !error;
}

// The IMG line of a picture on the page.
std::string img(const std::string& src, const std::string& alt, int w, int h) {
  return "<IMG SRC=\"" + src + "\" ALT=\"" + alt + "\" WIDTH=\"" + std::to_string(w) +
         "\" HIGHT=\"" + std::to_string(h) +
         "\" ALIGN=\"top\" ALIGN=\"left\" VSPACE=\"0\" HSPACE=\"5\" BORDER=\"1\">" + alt +
         "<BR CLEAR=\"all\">\n";
}

// The lines of `text` that begin with `head`.
std::string lines_starting(const std::string& text, const std::string& head) {
  std::string lines;
  for (size_t at = 0, end; at < text.size(); at = end) {
    end = std::min(text.find('\n', at), text.size() - 1) + 1;
    if (text.compare(at, head.size(), head) == 0) lines += text.substr(at, end - at);
  }
  return lines;
}

// A tree: pictures on three levels, a text file, what the walk passes over.
void make_tree(const ScratchDir& dir) {
  dir.write("b.png", tiny_png(2, 2));
  dir.write("a.png", tiny_png(1, 1));
  dir.write("notes.txt", "hello");
  dir.write("sub/c.png", tiny_png(3, 3));
  dir.write("sub/deep/d.png", tiny_png(4, 4));
  dir.write("sub/deep/e.png", tiny_png(5, 5));
  dir.write("zz/f.png", tiny_png(6, 6));
  dir.write(".hidden/g.png", tiny_png(7, 7));
  dir.write(".h.png", tiny_png(8, 8));
}

TEST(Trees, InfoWalksDepthFirstNamingPathsFromTheStart) {
  ScratchDir dir;
  make_tree(dir);
  const std::string whole = png_line("a.png", 1, 1) + png_line("b.png", 2, 2) + "notes.txt" +
                            NOT_A_PICTURE + png_line("sub/c.png", 3, 3) +
                            png_line("sub/deep/d.png", 4, 4) + png_line("sub/deep/e.png", 5, 5) +
                            png_line("zz/f.png", 6, 6);
  ProgramResult r = run_utc("zarizo", {"--recursive", "."}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, whole);
  EXPECT_EQ(r.err, "");

  // A wildcard filters every directory of its own directory's tree; a
  // named directory is walked even when it is a dot directory; a file is
  // itself.
  r = run_utc("zarizo", {"--recursive", "sub/*e.png", ".hidden", "a.png"}, dir.path());
  EXPECT_EQ(r.out, png_line("sub/deep/e.png", 5, 5) + png_line(".hidden/g.png", 7, 7) +
                       png_line("a.png", 1, 1));
  r = run_utc("zarizo", {"--recursive", "*.png"}, dir.path());
  EXPECT_EQ(r.out, png_line("a.png", 1, 1) + png_line("b.png", 2, 2) + png_line("sub/c.png", 3, 3) +
                       png_line("sub/deep/d.png", 4, 4) + png_line("sub/deep/e.png", 5, 5) +
                       png_line("zz/f.png", 6, 6));

  // Without --recursive nothing changes: a directory is no picture.
  r = run_utc("zarizo", {"sub", "sub/*"}, dir.path());
  EXPECT_EQ(r.out, png_line("c.png", 3, 3));
}

TEST(Trees, LinksAreNotFollowed) {
  ScratchDir dir;
  dir.write("a/p.png", tiny_png(1, 1));
  if (!make_symlink("..", dir.path() + "/a/up") || !make_symlink("p.png", dir.path() + "/a/q.png"))
    GTEST_SKIP() << "no symbolic links here";
  ProgramResult r = run_utc("zarizo", {"--recursive", "a"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, png_line("a/p.png", 1, 1));
  EXPECT_EQ(r.err, "");
}

TEST(Trees, RenameKeepsACounterPerDirectoryAndTheUndoFileAtTheStart) {
  ScopedTimeZone utc("UTC");
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("sub/b.png", tiny_png(2, 2));
  dir.write("sub/c.png", tiny_png(3, 3));
  ProgramResult r = run_program_as("diziv", {"-u", "-f", "P%n_%b", "--recursive", "."}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "[a.png]->[P000001_a.png] [sub/b.png]->[sub/P000001_b.png] "
            "[sub/c.png]->[sub/P000002_c.png] ");
  EXPECT_EQ(r.err, "\n\n\n");
  EXPECT_EQ(dir.read("diziv.CNT"), "\"P%n_%b.%e\"\t000001\r\n");
  EXPECT_EQ(dir.read("sub/diziv.CNT"), "\"P%n_%b.%e\"\t\"-\"\t000002\t\r\n");
  std::vector<std::string> top = dir.list();
  ASSERT_EQ(top.size(), 4u);  // P000001.png, U<time>.sh or .BAT, diziv.CNT, sub
  EXPECT_TRUE(std::regex_match(top[1], std::regex("U\\d{14}\\.(sh|BAT)"))) << top[1];
  const std::string undo = dir.read(top[1]);
  if (platform::testing::is_windows()) {
    EXPECT_EQ(lines_starting(undo, "ren "),
              "ren \"P000001_a.png\" \"a.png\"\r\nren \"sub\\P000001_b.png\" \"b.png\"\r\n"
              "ren \"sub\\P000002_c.png\" \"c.png\"\r\n");
  } else {
    EXPECT_EQ(lines_starting(undo, "r '"),
              "r 'P000001_a.png' 'a.png'\nr 'sub/P000001_b.png' 'sub/b.png'\n"
              "r 'sub/P000002_c.png' 'sub/c.png'\n");
  }

  // A second run finds every name made by the template: nothing to do;
  // Restore walks the tree back.
  r = run_program_as("diziv", {"--recursive", "."}, dir.path());
  EXPECT_EQ(r.out, "");
  r = run_program_as("diziv", {"-r", "--recursive", "sub"}, dir.path());
  EXPECT_EQ(r.out, "[sub/P000001_b.png]->[sub/b.png]\n[sub/P000002_c.png]->[sub/c.png]\n");
  EXPECT_TRUE(dir.exists("sub/b.png"));
}

TEST(Trees, PageStaysInTheStartDirectoryWithPaths) {
  ScratchDir dir;
  dir.write("sub/a #1.png", tiny_png(1, 1));
  dir.write("sub/deep/b.png", tiny_png(2, 2));
  ProgramResult r = run_program_as("zuveve", {"--recursive", "sub"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(dir.exists("sub/zuveve.html"));
  EXPECT_EQ(lines_starting(dir.read("zuveve.html"), "<IMG"),
            img("sub/a%20%231.png", "a #1.png", 1, 1) + img("sub/deep/b.png", "b.png", 2, 2));

  // A directory named by its whole path: the SRC is still the path from
  // the page's directory (a file URL only where there is none, as from
  // another drive: picture_src).
  r = run_program_as("zuveve", {"--recursive", dir.path() + "/sub/deep"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(lines_starting(dir.read("zuveve.html"), "<IMG"), img("sub/deep/b.png", "b.png", 2, 2));
}

TEST(Trees, FilesFromAListAsTheyStand) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("-x.png", tiny_png(2, 2));
  dir.write("sub/b.png", tiny_png(4, 4));
  dir.write("notes.txt", "hello");
  // NUL-separated, with an empty name and a missing file; a name with a
  // wildcard is itself (Windows allows no "*" in names).
  std::string list("a.png\0-x.png\0\0", 14);
  std::string expected = png_line("a.png", 1, 1) + png_line("-x.png", 2, 2);
  if (!platform::testing::is_windows()) {
    dir.write("*.png", tiny_png(3, 3));
    list += std::string("*.png\0", 6);
    expected += png_line("*.png", 3, 3);
  }
  list += std::string("missing.png\0sub/b.png\0notes.txt\0", 32);
  expected += png_line("b.png", 4, 4) + "notes.txt" + NOT_A_PICTURE;
  ProgramResult r = run_program_as("zarizo", {"--files-from", "-", "-0"}, dir.path(), list);
  EXPECT_EQ(r.exit_code, 2);  // names passed over
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err,
            "standard input:3: an empty name\nmissing.png: " + platform::error_text(ENOENT) + "\n");

  // Lines from a file, after the file words; with --recursive a directory
  // of the list is walked.
  dir.write("list.txt", "sub\na.png\n");
  r = run_program_as("zarizo", {"--files-from", "list.txt", "--recursive", "--", "-x.png"},
                     dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            png_line("-x.png", 2, 2) + png_line("sub/b.png", 4, 4) + png_line("a.png", 1, 1));
  EXPECT_EQ(r.err, "");
}

// Every path under `dir`, sorted.
std::vector<std::string> whole_tree(const ScratchDir& dir) {
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    paths.push_back(std::filesystem::relative(e.path(), dir.path()).generic_string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A dry run over a tree or a list says what each job would do, by paths
// with --recursive, and changes nothing.
TEST(Trees, DryRunsChangeNothing) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  dir.write("sub/P000001_b.png", tiny_png(2, 2));
  dir.write("sub/c.png", tiny_png(3, 3));
  dir.write("sub/notes.txt", "hello");
  const std::vector<std::string> before = whole_tree(dir);
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string list;  // standard input
    std::string out;
  };
  const Case cases[] = {
      {"diziv",
       {"-n", "-u", "-f", "P%n_%b", "--recursive", "."},
       "",
       "[a.png]->[P000001_a.png]\n"
       "[sub/P000001_b.png]->[sub/P000001_P000001_b.png]\n"
       "[sub/c.png]->[sub/P000002_c.png]\n"
       "[sub/notes.txt] it is not a picture\n"},
      {"diziv",
       {"-n", "-r", "-f", "P%n_%b", "--recursive", "sub"},
       "",
       "[sub/P000001_b.png]->[sub/b.png]\n"
       "[sub/c.png] its name fits no template\n"
       "[sub/notes.txt] it is not a picture\n"},
      {"diziv",
       {"-n", "-f", "P%n_%b", "--files-from", "-"},
       "a.png\nsub/c.png\n",
       "[a.png]->[P000001_a.png]\n[c.png]->[P000001_c.png]\n"},
      {"zuveve",
       {"-n", "--recursive", "."},
       "",
       "zuveve.html not written (a dry run); pictures it would list: 3\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_program_as(c.program, c.args, dir.path(), c.list);
    EXPECT_EQ(r.exit_code, 0) << c.args[1];
    EXPECT_EQ(r.out, c.out) << c.args[1];
    EXPECT_EQ(r.err, "") << c.args[1];
    EXPECT_EQ(whole_tree(dir), before) << c.args[1];
  }
}

// Each bad name of a list is said once and the run goes on to the next;
// the run then ends with exit code 2, as for any word passed over.
TEST(Trees, BadNamesOfAListAreSaidAndPassedOver) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  const std::string too_long(300, 'x');
  struct Case {
    std::string list;
    std::string err;
    int exit_code;
  } cases[] = {
      {"a.png\n", "", 0},
      {"\na.png\n", "standard input:1: an empty name\n", 2},
      {"missing.png\na.png\n", "missing.png: " + platform::error_text(ENOENT) + "\n", 2},
      {too_long + "\na.png\n", too_long + ": " + platform::error_text(ENAMETOOLONG) + "\n", 2},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_program_as("zarizo", {"--files-from", "-"}, dir.path(), c.list);
    EXPECT_EQ(r.out, png_line("a.png", 1, 1)) << c.list;
    EXPECT_EQ(r.err, c.err) << c.list;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.list;
  }
}

// A directory of the tree that cannot be read is said and the walk goes
// on; the run ends with exit code 2.
TEST(Trees, UnreadableDirectoryOfATree) {
  if (platform::testing::is_superuser()) GTEST_SKIP() << "permissions do not bind the superuser";
  if (platform::testing::is_windows()) GTEST_SKIP() << "Windows guards directories by access lists";
  namespace fs = std::filesystem;
  ScratchDir dir;
  dir.write("t/a/1.png", tiny_png(1, 1));
  dir.write("t/locked/2.png", tiny_png(2, 2));
  dir.write("t/z/3.png", tiny_png(3, 3));
  fs::permissions(dir.path() + "/t/locked", fs::perms::none);
  ProgramResult r = run_program_as("zarizo", {"--recursive", "t"}, dir.path());
  fs::permissions(dir.path() + "/t/locked", fs::perms::owner_all);
  EXPECT_EQ(r.out, png_line("t/a/1.png", 1, 1) + png_line("t/z/3.png", 3, 3));
  EXPECT_EQ(r.err, "t/locked: " + platform::error_text(EACCES) + "\n");
  EXPECT_EQ(r.exit_code, 2);
}

TEST(Trees, ListsThatCannotBeRead) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  ProgramResult r = run_program_as("zarizo", {"--files-from", "none.txt"}, dir.path());
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "none.txt: " + platform::error_text(ENOENT) + "\n");

  dir.write("wide.txt", std::string("\xFF\xFE"
                                    "a\0.\0p\0n\0g\0\n\0",
                                    14));
  r = run_program_as("zarizo", {"--files-from", "wide.txt"}, dir.path());
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "wide.txt: a UTF-16 list; write the names as bytes of the system's code page\n");

  // Prompts need a terminal when the list takes standard input.
  if (platform::has_terminal()) GTEST_SKIP() << "this test has a terminal";
  r = run_program_as("diziv", {"-v", "--files-from", "-"}, dir.path(), "a.png\n");
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "--files-from -: the list is on standard input and there is no terminal for the "
            "prompts\n");
  EXPECT_TRUE(dir.exists("a.png"));
}

TEST(Trees, NamesOfEveryByte) {
  if (platform::testing::is_windows()) GTEST_SKIP() << "names are characters of a code page";
  ScratchDir dir;
  std::string expected;
  for (int b = 1; b <= 0xFF; ++b) {
    if (b == '/' || b == '.') continue;
    const std::string name = std::string(1, static_cast<char>(b)) + "n";
    dir.write("t/" + name, tiny_png(1, 1));
  }
  ProgramResult r = run_utc("zarizo", {"--recursive", "t"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // Byte order; one line each, whatever the name holds (a LF in a name
  // stays in its line).
  EXPECT_TRUE(r.out.starts_with(png_line("t/\x01n", 1, 1))) << r.out.substr(0, 200);
  EXPECT_TRUE(r.out.ends_with(png_line("t/\xFFn", 1, 1)));
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 253 + 1);
}

}  // namespace
