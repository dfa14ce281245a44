// The programs over folders that someone else filled: names that are no
// regular files, links, and files of planted sizes. Each case is a small
// fixture; a case the system cannot make is skipped with its reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "program_runner.h"

// A directory named as a picture is said with the system's reason in every
// mode, and the run goes on with the next word.
TEST(HostileFiles, DirectoryNamedAsAPictureIsSaidInEveryMode) {
  ScratchDir dir;
  dir.write("d.jpg/inside.png", tiny_png(1, 1));
  dir.write("a.png", tiny_png(2, 2));
  const std::string said = "d.jpg: " + std::string(std::strerror(EISDIR)) + "\n";

  ProgramResult info = run_utc("zarizo", {"d.jpg", "a.png"}, dir.path());
  EXPECT_EQ(info.exit_code, 2);
  EXPECT_EQ(info.out, png_line("a.png", 2, 2));
  EXPECT_EQ(info.err, said);

  ProgramResult page = run_utc("zuveve", {"d.jpg", "a.png"}, dir.path());
  EXPECT_EQ(page.exit_code, 2);
  EXPECT_EQ(page.err, said);

  ProgramResult restored = run_utc("diziv", {"-r", "d.jpg", "a.png"}, dir.path());
  EXPECT_EQ(restored.err, said);

  ProgramResult renamed = run_utc("diziv", {"-f", "P%n", "d.jpg", "a.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 2);
  EXPECT_EQ(renamed.out, "[a.png]->[P000001.png] ");
  EXPECT_EQ(renamed.err, said + "\n");
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"P000001.png", "d.jpg", "diziv.CNT", "zuveve.html"}));
  EXPECT_EQ(dir.read("d.jpg/inside.png"), tiny_png(1, 1));
}

// A FIFO, a socket and a device, named directly or found by a wildcard, are
// never opened nor waited on: one line each on standard error, in every
// mode, and the run goes on.
TEST(HostileFiles, FifoSocketAndDeviceAreSaidNeverWaitedOn) {
  ScratchDir dir;
  if (!platform::testing::make_fifo(dir.path() + "/p.jpg"))
    GTEST_SKIP() << "Windows has no FIFOs or sockets in the file system, and its devices are "
                    "no file names of a folder";
  ASSERT_TRUE(platform::testing::make_socket(dir.path() + "/s.jpg"));
  dir.write("z.png", tiny_png(2, 2));
  const std::string said = "p.jpg: not a regular file\ns.jpg: not a regular file\n";
  const std::string device = "/dev/null: not a regular file\n";
  const std::vector<std::string> words = {"*.jpg", "/dev/null", "z.png"};

  ProgramResult info = run_utc("zarizo", words, dir.path());
  EXPECT_EQ(info.exit_code, 2);
  EXPECT_EQ(info.out, png_line("z.png", 2, 2));
  EXPECT_EQ(info.err, said + device);

  ProgramResult page = run_utc("zuveve", words, dir.path());
  EXPECT_EQ(page.exit_code, 2);
  EXPECT_EQ(page.err, said + device);

  ProgramResult restored = run_utc("diziv", {"-r", "*.jpg", "/dev/null", "z.png"}, dir.path());
  EXPECT_EQ(restored.err, said + device);

  ProgramResult renamed =
      run_utc("diziv", {"-f", "P%n", "*.jpg", "/dev/null", "z.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 2);
  EXPECT_EQ(renamed.out, "[z.png]->[P000001.png] ");
  EXPECT_EQ(renamed.err, said + device + "\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"P000001.png", "diziv.CNT", "p.jpg", "s.jpg",
                                                  "zuveve.html"}));
}

namespace {

// Makes `link` a symbolic link to `target`; false where the system does not
// let this process make one.
bool make_symlink(const std::string& target, const std::string& link) {
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  return !error;
}

}  // namespace

// The modes that rename never act through a link: a picture that is a link
// (to a picture elsewhere, to nothing, to a system file) is passed over with
// a message naming it, the link and its target as they were. Info and Html
// still read pictures through links.
TEST(HostileFiles, RenameAndRestoreNeverActThroughALink) {
  ScratchDir dir, elsewhere;
  const std::string png = tiny_png(3, 2);
  elsewhere.write("target.png", png);
  const std::string target = elsewhere.path() + "/target.png";
  ASSERT_TRUE(platform::testing::set_file_time(target, 1015338607));
  if (!make_symlink(target, dir.path() + "/link.png"))
    GTEST_SKIP() << "symbolic links need a privilege that this Windows account lacks";
  ASSERT_TRUE(make_symlink(target, dir.path() + "/P000009.png"));
  ASSERT_TRUE(make_symlink("nowhere.png", dir.path() + "/dangling.png"));
  dir.write("a.png", tiny_png(2, 2));
  const auto mode = std::filesystem::status(target).permissions();
  const auto time = std::filesystem::last_write_time(target);

  ProgramResult renamed =
      run_utc("diziv", {"-f", "P%n", "link.png", "dangling.png", "a.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 2);
  EXPECT_EQ(renamed.out, "[a.png]->[P000001.png] ");
  EXPECT_EQ(renamed.err, "link.png: a link, not followed\ndangling.png: a link, not followed\n\n");

  ProgramResult restored = run_utc("diziv", {"-r", "-f", "P%n", "P000009.png"}, dir.path());
  EXPECT_EQ(restored.out, "");
  EXPECT_EQ(restored.err, "P000009.png: a link, not followed\n");

  EXPECT_EQ(dir.list(), (std::vector<std::string>{"P000001.png", "P000009.png", "dangling.png",
                                                  "diziv.CNT", "link.png"}));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/link.png"));
  EXPECT_EQ(elsewhere.list(), std::vector<std::string>{"target.png"});
  EXPECT_EQ(elsewhere.read("target.png"), png);
  EXPECT_EQ(std::filesystem::status(target).permissions(), mode);
  EXPECT_EQ(std::filesystem::last_write_time(target), time);

  // Info and Html read the picture through the link, as before.
  ProgramResult info = run_utc("zarizo", {"link.png", "dangling.png"}, dir.path());
  // A dangling link names no file: it is said, as a missing file is.
  EXPECT_EQ(info.out, png_line("link.png", 3, 2));
  EXPECT_EQ(info.err, "dangling.png: " + std::string(std::strerror(ENOENT)) + "\n");
  EXPECT_EQ(info.exit_code, 2);
  ProgramResult page = run_utc("zuveve", {"link.png"}, dir.path());
  EXPECT_EQ(page.exit_code, 0);
  EXPECT_EQ(page.err, "");
  EXPECT_NE(dir.read("zuveve.html").find("link.png"), std::string::npos);
}

// A system link named as the picture: "diziv /dev/stdin" with a picture on
// standard input reads nothing through the link and renames nothing.
TEST(HostileFiles, SystemLinkIsNotRenamed) {
  if (platform::testing::is_windows()) GTEST_SKIP() << "Windows has no /dev/stdin";
  ScratchDir dir;
  ProgramResult r =
      run_program_as("diziv", {"-f", "P%n", "/dev/stdin"}, dir.path(), tiny_png(2, 2));
  EXPECT_EQ(r.err, "/dev/stdin: a link, not followed\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(platform::testing::exists("/dev/stdin"));
}

// A counter file that is a link (to a key elsewhere, to nothing) is never
// read through nor written: said once for its directory, whose pictures
// keep their names; Info and Html take it as absent.
TEST(HostileFiles, CounterFileThatIsALinkPassesTheDirectoryOver) {
  ScratchDir dir, elsewhere;
  elsewhere.write("key", "\"%b-SECRET%n.%e\"\t000041\r\n");
  dir.write("a.png", tiny_png(2, 2));
  dir.write("b.png", tiny_png(3, 3));
  dir.write("sub/c.png", tiny_png(4, 4));
  if (!make_symlink(elsewhere.path() + "/key", dir.path() + "/diziv.CNT"))
    GTEST_SKIP() << "symbolic links need a privilege that this Windows account lacks";
  ASSERT_TRUE(make_symlink("nowhere", dir.path() + "/sub/diziv.CNT"));

  ProgramResult renamed = run_utc("diziv", {"a.png", "b.png", "sub/c.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 2);
  EXPECT_EQ(renamed.out, "");
  EXPECT_EQ(renamed.err, "diziv.CNT: a link, not followed\nsub/diziv.CNT: a link, not followed\n");
  ProgramResult restored = run_utc("diziv", {"-r", "a.png"}, dir.path());
  EXPECT_EQ(restored.err, "diziv.CNT: a link, not followed\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "b.png", "diziv.CNT", "sub"}));
  EXPECT_EQ(elsewhere.list(), std::vector<std::string>{"key"});
  EXPECT_EQ(elsewhere.read("key"), "\"%b-SECRET%n.%e\"\t000041\r\n");

  ProgramResult page = run_utc("zuveve", {"a.png"}, dir.path());
  EXPECT_EQ(page.exit_code, 0);
  EXPECT_EQ(page.err, "");
  EXPECT_NE(dir.read("zuveve.html").find("ALT=\"a.png\""), std::string::npos);
}

// A counter file that is a FIFO is never waited on.
TEST(HostileFiles, CounterFileThatIsAFifoPassesTheDirectoryOver) {
  ScratchDir dir;
  if (!platform::testing::make_fifo(dir.path() + "/diziv.CNT"))
    GTEST_SKIP() << "Windows has no FIFOs in the file system";
  dir.write("a.png", tiny_png(2, 2));
  ProgramResult renamed = run_utc("diziv", {"a.png"}, dir.path());
  EXPECT_EQ(renamed.out, "");
  EXPECT_EQ(renamed.err, "diziv.CNT: not a regular file\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "diziv.CNT"}));
}

// A counter file with a second name elsewhere is replaced by a file of its
// own, never written in place: the other name keeps its bytes.
TEST(HostileFiles, HardLinkedCounterFileIsRewrittenNotWrittenInPlace) {
  ScratchDir dir, elsewhere;
  const std::string counter = "\"P%n.%e\"\t\"-\"\t000004\t\r\n";
  elsewhere.write("other", counter);
  std::error_code error;
  std::filesystem::create_hard_link(elsewhere.path() + "/other", dir.path() + "/diziv.CNT", error);
  if (error) GTEST_SKIP() << "no hard links here: " << error.message();
  dir.write("a.png", tiny_png(2, 2));
  ProgramResult renamed = run_utc("diziv", {"a.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 0);
  EXPECT_EQ(renamed.out, "[a.png]->[P000005.png] ");
  EXPECT_EQ(dir.read("diziv.CNT"), "\"P%n.%e\"\t\"-\"\t000005\t\r\n");
  EXPECT_EQ(elsewhere.read("other"), counter);
  EXPECT_EQ(std::filesystem::hard_link_count(dir.path() + "/diziv.CNT"), 1u);
}

// A page of the program's name that is a link ends the run with the
// cannot-create message; the file it names keeps its bytes.
TEST(HostileFiles, PageThatIsALinkIsNeverReplaced) {
  ScratchDir dir, elsewhere;
  const std::string earlier = "<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\nkept\n";
  elsewhere.write("page.html", earlier);
  if (!make_symlink(elsewhere.path() + "/page.html", dir.path() + "/zuveve.html"))
    GTEST_SKIP() << "symbolic links need a privilege that this Windows account lacks";
  dir.write("a.png", tiny_png(2, 2));
  ProgramResult page = run_utc("zuveve", {"a.png"}, dir.path());
  EXPECT_EQ(page.exit_code, 3);
  EXPECT_EQ(page.err, "zuveve.html " + sjis("を作成出来ません．") + "\n");
  EXPECT_EQ(elsewhere.read("page.html"), earlier);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/zuveve.html"));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "zuveve.html"}));
}

namespace {

// The sanitizers reserve terabytes of address space: no memory limit can
// be set on their builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

constexpr uint64_t MEMORY_LIMIT = 64ull << 20;
constexpr uint64_t GB = 1ull << 30;

// Runs a program with its address space limited to 64 MB.
struct LimitedRun {
  int exit_code = -1;
  std::string out, err;
};

std::string whole_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

LimitedRun run_limited(const std::string& program, const std::vector<std::string>& args,
                       const ScratchDir& dir, const ScratchDir& io) {
  LimitedRun r;
  ScopedTimeZone utc("UTC");
  const char* old_locale = std::getenv("LC_ALL");
  const std::string saved = old_locale ? old_locale : "";
  platform::testing::set_env("LC_ALL", "C");
  std::ofstream(io.path() + "/in").close();
  EXPECT_TRUE(platform::testing::run_process_with_memory_limit(
      std::string(PROGRAM_DIR) + "/" + program, args, dir.path(), io.path() + "/in",
      io.path() + "/out", io.path() + "/err", MEMORY_LIMIT, &r.exit_code));
  platform::testing::set_env("LC_ALL", old_locale ? saved.c_str() : nullptr);
  r.out = whole_file(io.path() + "/out");
  r.err = whole_file(io.path() + "/err");
  return r;
}

// A file of `size` bytes that holds `head` and then a hole: it costs no
// disk.
void write_sparse(const ScratchDir& dir, const std::string& name, const std::string& head,
                  uint64_t size) {
  dir.write(name, head);
  std::filesystem::resize_file(dir.path() + "/" + name, size);
}

}  // namespace

// Planted sizes cost bounded time and memory: a 10 GB picture that is none
// is known from its head; one whose head is a picture's, but that does not
// fit in memory, is said alone; a 1 GB counter file is refused for its
// directory; a 2 GB page is known by its head. Each run, limited to 64 MB
// of address space, finishes with its message and goes on.
TEST(HostileFiles, PlantedSizesFinishUnderAMemoryLimit) {
  if (SANITIZED) GTEST_SKIP() << "the sanitizers' shadow memory needs an unlimited address space";
  ScratchDir dir, io;
  if (platform::testing::is_windows())
    GTEST_SKIP() << "Windows offers no address-space limit for a child process here";
  write_sparse(dir, "big.jpg", "", 10 * GB);
  write_sparse(dir, "head.jpg", read_sample("sample-jfif.jpg").substr(0, 4096), 10 * GB);
  dir.write("a.png", tiny_png(2, 2));
  const std::string no_room = "head.jpg: " + std::string(std::strerror(ENOMEM)) + "\n";

  LimitedRun info = run_limited("zarizo", {"big.jpg", "head.jpg", "a.png"}, dir, io);
  EXPECT_EQ(info.exit_code, 2);
  EXPECT_EQ(info.out,
            "big.jpg:\t " + sjis("画像ファイルではありません．") + "\n" + png_line("a.png", 2, 2));
  EXPECT_EQ(info.err, no_room);

  write_sparse(dir, "diziv.CNT", "\"P%n.%e\"\t000001\r\n", 1 * GB);
  LimitedRun renamed = run_limited("diziv", {"big.jpg", "head.jpg", "a.png"}, dir, io);
  EXPECT_EQ(renamed.exit_code, 2);
  EXPECT_EQ(renamed.out, "");
  EXPECT_EQ(renamed.err, no_room + "diziv.CNT: larger than 1 MiB\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "big.jpg", "diziv.CNT", "head.jpg"}));

  // A 2 GB file of the page's name that is no page of an earlier run.
  write_sparse(dir, "zuveve.html", "", 2 * GB);
  LimitedRun page = run_limited("zuveve", {"a.png"}, dir, io);
  EXPECT_EQ(page.exit_code, 3);
  EXPECT_EQ(page.err, "zuveve.html " + sjis("を作成出来ません．") + "\n");
  EXPECT_EQ(std::filesystem::file_size(dir.path() + "/zuveve.html"), 2 * GB);
  // A 2 GB page of an earlier run is known by its head and replaced.
  write_sparse(dir, "zuveve.html",
               "<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\n"
               "<META content=\"Pixolan (zuveve) Ver.1.0 for Windows\" name=\"GENERATOR\">\n",
               2 * GB);
  page = run_limited("zuveve", {"a.png"}, dir, io);
  EXPECT_EQ(page.exit_code, 0);
  EXPECT_LT(std::filesystem::file_size(dir.path() + "/zuveve.html"), 4096u);
}

// A counter-file template longer than the -f limit is refused for its
// directory: its pictures keep their names.
TEST(HostileFiles, CounterFileTemplateOverTheLimitIsRefused) {
  ScratchDir dir;
  dir.write("diziv.CNT", "\"" + std::string(8 << 20, 'n') + "\"\t000001\r\n");
  dir.write("sub/diziv.CNT", "\"" + std::string(1024, 'n') + "\"\t000001\r\n");
  dir.write("sub/a.png", tiny_png(2, 2));
  dir.write("sub/b.png", tiny_png(2, 2));
  dir.write("c.png", tiny_png(2, 2));
  ProgramResult renamed = run_utc("diziv", {"sub/a.png", "sub/b.png", "c.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 2);
  EXPECT_EQ(renamed.out, "");
  EXPECT_EQ(renamed.err,
            "sub/diziv.CNT: a template longer than 1023 bytes\ndiziv.CNT: larger than 1 MiB\n");
  EXPECT_TRUE(dir.exists("sub/a.png"));
  EXPECT_TRUE(dir.exists("sub/b.png"));
  EXPECT_TRUE(dir.exists("c.png"));
}
