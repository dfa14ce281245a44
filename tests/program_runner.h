// Runs the built program under one of its names, in a scratch directory.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "formats/probe_test_util.h"  // sjis()

struct ProgramResult {
  int exit_code = -1;
  std::string out;  // standard output with "\n" line ends
  std::string err;  // standard error with "\n" line ends
  // The bytes as written: on Windows, text streams end lines with CR LF.
  std::string raw_out;
  std::string raw_err;
};

// Starts PROGRAM_DIR/<name> (or <name> itself when it holds a "/") with
// args in directory cwd, feeding `input` on standard input (nothing when
// empty: standard input is then at its end), with LC_ALL set to `locale`.
ProgramResult run_program_as(const std::string& name, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& input = "",
                             const std::string& locale = "C");

// run_program_as with the arguments given in UTF-8 and passed in the
// system's own form (platform::testing::run_process_utf8).
ProgramResult run_program_utf8(const std::string& name, const std::vector<std::string>& args,
                               const std::string& cwd);

// Starts `count` runs of the same program with the same arguments in `cwd`
// at once (no input, LC_ALL=C) and waits for all of them.
std::vector<ProgramResult> run_programs_at_once(const std::string& name,
                                                const std::vector<std::string>& args,
                                                const std::string& cwd, int count);

// The file on which diziv takes a directory's lock on Windows, made at its
// first rename there and left in place.
inline constexpr char WINDOWS_LOCK_FILE[] = "diziv.CNT.lck";

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& path() const { return path_; }
  // Writes a file (relative to the directory); creates parent directories.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Sorted names of the top level, without the lock file that diziv leaves
  // on Windows (WINDOWS_LOCK_FILE, which concurrent_runs_test.cc checks).
  std::vector<std::string> list() const;

 private:
  std::string path_;
};

// The bytes of samples/<name>.
std::string read_sample(const std::string& name);

// Sets TZ (which the programs started under it inherit) for a scope.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_tz_ = false;
  std::string old_tz_;
};

// Bytes of a small sound PNG of the given size.
std::string tiny_png(uint32_t width, uint32_t height);

// The report line of tiny_png(w, h) named `name`.
std::string png_line(const std::string& name, int w, int h);

// The system's text for why the file `name` of the directory `dir` cannot
// be opened for reading (a missing file: "No such file or directory"), as
// the programs say it.
std::string open_failure_text(const std::string& dir, const std::string& name);

// run_program_as with TZ=UTC.
ProgramResult run_utc(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd);
