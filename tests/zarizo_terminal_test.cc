// What a user sees: the program's texts in the encoding of the locale, and
// names and file bytes that cannot take over a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "program_runner.h"

namespace {

TEST(ZarizoLocale, OwnTextsFollowTheLocaleAndNamesKeepTheirBytes) {
  ScratchDir dir;
  const std::string name = "\xe5\x86\x99\xe7\x9c\x9f.txt";  // "写真.txt" in UTF-8
  dir.write(name, "hello");
  struct Case {
    const char* locale;
    std::string line;
  } cases[] = {
      {"C", name + ":\t " + sjis("画像ファイルではありません．") + "\n"},
      {"POSIX", name + ":\t " + sjis("画像ファイルではありません．") + "\n"},
      {"C.UTF-8", name + ":\t 画像ファイルではありません．\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_program_as("zarizo", {name}, dir.path(), "", c.locale);
    EXPECT_EQ(r.out, c.line) << c.locale;
  }
  // Messages on standard error too.
  ProgramResult r = run_program_as("zarizo", {"-x"}, dir.path(), "", "C.UTF-8");
  EXPECT_EQ(r.err, "不明なオプション．\n");
  EXPECT_EQ(r.exit_code, 3);
}

// Runs zarizo with its standard output on a pseudo-terminal; returns what
// the terminal received, with the terminal's CR LF line ends made LF.
std::string zarizo_on_terminal(const std::string& cwd, const std::string& arg) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no terminal";
  std::string slave_name = ptsname(master);
  std::string program = std::string(PROGRAM_DIR) + "/zarizo";
  pid_t pid = fork();
  if (pid == 0) {
    int slave = open(slave_name.c_str(), O_RDWR);
    dup2(slave, 1);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("LC_ALL", "C", 1);
    execl(program.c_str(), program.c_str(), arg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::string seen;
  fcntl(master, F_SETFL, O_NONBLOCK);
  char buf[4096];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) seen.append(buf, static_cast<size_t>(n));
  close(master);
  std::string lf;
  for (size_t i = 0; i < seen.size(); ++i)
    if (!(seen[i] == '\r' && i + 1 < seen.size() && seen[i + 1] == '\n')) lf += seen[i];
  return lf;
}

TEST(ZarizoTerminal, ControlBytesFromNamesAndFilesAreShownEscaped) {
  ScratchDir dir;
  const std::string crafted = "a\x1b]0;owned\x07\nfake:\tPNG:\tOK.txt";
  dir.write(crafted, "hello");
  EXPECT_EQ(zarizo_on_terminal(dir.path(), crafted),
            "a\\x1b]0;owned\\x07\\nfake:\tPNG:\tOK.txt:\t " + sjis("画像ファイルではありません．") +
                "\n");
  // A pipe or a file gets every byte as it is.
  ProgramResult r = run_program_as("zarizo", {crafted}, dir.path());
  EXPECT_EQ(r.out, crafted + ":\t " + sjis("画像ファイルではありません．") + "\n");
}

}  // namespace
