// System services that only the tests use: starting a program with its
// standard streams in files, the environment, scratch directories, and
// file names in the system's own bytes. posix_testing.cc and
// win32_testing.cc implement them; tests never test the platform.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform::testing {

struct ProcessResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Starts `program` with `args` in directory `cwd`, standard input read from
// the file `in`, standard output and error written to the files `out` and
// `err`; waits for it.
int run_process(const std::string& program, const std::vector<std::string>& args,
                const std::string& cwd, const std::string& in, const std::string& out,
                const std::string& err);

// The same with the child's address space limited to `bytes`: false
// (nothing started) where the system cannot set such a limit.
bool run_process_with_memory_limit(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& cwd, const std::string& in,
                                   const std::string& out, const std::string& err, uint64_t bytes,
                                   int* exit_code);

// Starts `program` with `args` in `cwd`, its standard output on a new
// pseudo-terminal, and returns what the terminal received, its CR LF line
// ends made LF. False where the system has no pseudo-terminals to offer.
bool run_on_terminal(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, std::string* seen);

// "" on Linux, ".exe" on Windows: what a program's file name ends in.
std::string executable_suffix();

// True on Windows, for the tests whose expectation differs by system.
bool is_windows();

// Sets (or, with nullptr, removes) an environment variable of this process
// and of the programs it starts; TZ is read again at once.
void set_env(const char* name, const char* value);

// Whether the system has the locale `name` (POSIX); false on Windows, where
// programs do not take their language from a locale.
bool has_locale(const char* name);

// A fresh directory under the system's temporary directory.
std::string make_temp_dir(const std::string& prefix);

// True when file permissions do not bind this process.
bool is_superuser();

// Sets a file's last-modification time, exactly.
bool set_file_time(const std::string& path, std::time_t when);

// Holds a file open the way another program that locks it would (no
// sharing on Windows) for as long as the object lives. `locked()` is false
// where the system has no such locks (POSIX).
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

// True when an entry of that path exists (also a dangling link).
bool exists(const std::string& path);

// Creates a named pipe; false where the system has none to offer (Windows
// has no named pipes in the file system).
bool make_fifo(const std::string& path);

// Creates a socket bound to `path` (left open: nothing listens on it);
// false where the system has none in the file system.
bool make_socket(const std::string& path);

// Creates one directory, its name taken as the system's bytes.
bool make_directory(const std::string& path);

// The names in a directory, as the system's bytes, sorted by byte order.
std::vector<std::string> list_dir(const std::string& dir);

// UTF-8 text as Shift-JIS (code page 932) bytes; empty when the system
// cannot convert.
std::string to_cp932(const std::string& utf8);

// UTF-8 text as the Shift-JIS bytes the program writes.
inline std::string sjis(const std::string& utf8) { return to_cp932(utf8); }

// Whether the system can convert to Shift-JIS (a cross-built test run
// under an emulator may have no converters).
inline bool have_cp932() { return !sjis("\xe8\xa1\xa8").empty(); }

// Writes `bytes` to the file `utf8_name` of `dir`, the name given in UTF-8
// and made in the system's own form of names (Windows: UTF-16), so that it
// may hold characters that the code page lacks. False when it cannot.
bool write_utf8_named(const std::string& dir, const std::string& utf8_name,
                      const std::string& bytes);

// run_process with the arguments given in UTF-8 and passed in the system's
// own form (Windows: a UTF-16 command line), so that a word may hold
// characters that the code page lacks.
int run_process_utf8(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, const std::string& in, const std::string& out,
                     const std::string& err);

}  // namespace platform::testing
