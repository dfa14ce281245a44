// The programs over folders that someone else filled: names that are no
// regular files, links, and files of planted sizes. Each case is a small
// fixture; a case the system cannot make is skipped with its reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "program_runner.h"

namespace {

std::string png_line(const std::string& name, int w, int h) {
  return name + ":\tPNG:\t" + std::to_string(w) + "x" + std::to_string(h) +
         "pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n";
}

ProgramResult run_utc(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd) {
  ScopedTimeZone utc("UTC");
  return run_program_as(program, args, cwd);
}

}  // namespace

// A directory named as a picture is said with the system's reason in every
// mode, and the run goes on with the next word.
TEST(HostileFiles, DirectoryNamedAsAPictureIsSaidInEveryMode) {
  ScratchDir dir;
  dir.write("d.jpg/inside.png", tiny_png(1, 1));
  dir.write("a.png", tiny_png(2, 2));
  const std::string said = "d.jpg: " + std::string(std::strerror(EISDIR)) + "\n";

  ProgramResult info = run_utc("zarizo", {"d.jpg", "a.png"}, dir.path());
  EXPECT_EQ(info.exit_code, 0);
  EXPECT_EQ(info.out, png_line("a.png", 2, 2));
  EXPECT_EQ(info.err, said);

  ProgramResult page = run_utc("zuveve", {"d.jpg", "a.png"}, dir.path());
  EXPECT_EQ(page.exit_code, 0);
  EXPECT_EQ(page.err, said);

  ProgramResult restored = run_utc("diziv", {"-r", "d.jpg", "a.png"}, dir.path());
  EXPECT_EQ(restored.err, said);

  ProgramResult renamed = run_utc("diziv", {"-f", "P%n", "d.jpg", "a.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 0);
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
  EXPECT_EQ(info.exit_code, 0);
  EXPECT_EQ(info.out, png_line("z.png", 2, 2));
  EXPECT_EQ(info.err, said + device);

  ProgramResult page = run_utc("zuveve", words, dir.path());
  EXPECT_EQ(page.exit_code, 0);
  EXPECT_EQ(page.err, said + device);

  ProgramResult restored = run_utc("diziv", {"-r", "*.jpg", "/dev/null", "z.png"}, dir.path());
  EXPECT_EQ(restored.err, said + device);

  ProgramResult renamed =
      run_utc("diziv", {"-f", "P%n", "*.jpg", "/dev/null", "z.png"}, dir.path());
  EXPECT_EQ(renamed.exit_code, 0);
  EXPECT_EQ(renamed.out, "[z.png]->[P000001.png] ");
  EXPECT_EQ(renamed.err, said + device + "\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"P000001.png", "diziv.CNT", "p.jpg", "s.jpg",
                                                  "zuveve.html"}));
}
