// Test services on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <locale.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/testing.h"

namespace platform::testing {

namespace {

// Starts `program` in `cwd` with its standard streams set up by `streams`
// (run in the child), waits for it and returns its exit code (128 + the
// signal when a signal ended it).
template <typename Streams>
int run_child(const std::string& program, const std::vector<std::string>& args,
              const std::string& cwd, Streams streams) {
  // execv needs a null-ended array whose first entry is the program itself; the pointers borrow
  // from `program` and `args`, which outlive the exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    streams();
    // The streams are opened before the chdir, so relative names for in, out and err are taken
    // from the parent's directory, not from `cwd`.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails: 127, as 126 marks a failed chdir, so a test can tell these
    // apart from the program's own codes.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by signal 9 gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int run_process(const std::string& program, const std::vector<std::string>& args,
                const std::string& cwd, const std::string& in, const std::string& out,
                const std::string& err) {
  return run_child(program, args, cwd, [&] {
    dup2(open(in.c_str(), O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
  });
}

bool run_process_with_memory_limit(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& cwd, const std::string& in,
                                   const std::string& out, const std::string& err, uint64_t bytes,
                                   int* exit_code) {
  *exit_code = run_child(program, args, cwd, [&] {
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(bytes);
    // RLIMIT_AS bounds the whole address space; 125 marks a limit the child could not set, before
    // anything is started.
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
    dup2(open(in.c_str(), O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
  });
  return true;
}

bool run_on_terminal(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, std::string* seen) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
  // The terminal's slave side is opened in the child by name, so it becomes that process's
  // standard output.
  std::string slave_name = ptsname(master);
  run_child(program, args, cwd, [&] { dup2(open(slave_name.c_str(), O_RDWR), 1); });
  std::string bytes;
  // The child has already been waited for, so everything it wrote sits in the master's buffer;
  // without O_NONBLOCK the read after the last byte would block instead of returning -1 and ending
  // the loop.
  fcntl(master, F_SETFL, O_NONBLOCK);
  char buf[4096];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
    bytes.append(buf, static_cast<size_t>(n));
  close(master);
  seen->clear();
  // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r".
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) *seen += bytes[i];
  return true;
}

std::string executable_suffix() { return ""; }

bool is_windows() { return false; }

bool has_locale(const char* name) {
  // newlocale returns locale_t(0) for a name the system does not have; a found one is freed at
  // once, as only its presence matters.
  locale_t probe = newlocale(LC_ALL_MASK, name, locale_t(0));
  if (probe == locale_t(0)) return false;
  freelocale(probe);
  return true;
}

void set_env(const char* name, const char* value) {
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
  // tzset makes this process's local-time calls read a changed TZ now rather than at their next
  // own check.
  tzset();
}

std::string make_temp_dir(const std::string& prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the random part over "XXXXXX" in place; an empty string means no directory was
  // made.
  return mkdtemp(templ.data()) != nullptr ? templ : std::string();
}

bool is_superuser() { return geteuid() == 0; }

bool set_file_time(const std::string& path, std::time_t when) {
  struct timespec times[2] = {{when, 0}, {when, 0}};
  // Both the access and the modification time get `when`; flag 0 follows a link to the file it
  // names.
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// POSIX has no mandatory locks that keep a file from being renamed.
FileLock::FileLock(const std::string&) {}
FileLock::~FileLock() = default;

bool exists(const std::string& path) {
  struct stat sb;
  // lstat looks at the entry itself, so a dangling link counts as present.
  return lstat(path.c_str(), &sb) == 0;
}

bool make_fifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

bool make_socket(const std::string& path) {
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  // The path must fit in sun_path with its terminating NUL, which the memcpy copies too.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  bool bound = bind(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address) == 0;
  close(fd);  // the socket file stays
  return bound;
}

bool make_directory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  // std::string compares its chars as unsigned bytes, giving byte order; a directory that cannot
  // be opened yields an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

bool write_utf8_named(const std::string& dir, const std::string& utf8_name,
                      const std::string& bytes) {
  std::FILE* f = std::fopen((dir + "/" + utf8_name).c_str(), "wb");
  if (f == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short write, so the file is never left open.
  return std::fclose(f) == 0 && written;
}

int run_process_utf8(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, const std::string& in, const std::string& out,
                     const std::string& err) {
  return run_process(program, args, cwd, in, out, err);
}

std::string to_cp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  // A character takes at most two bytes in CP932 and at least one in UTF-8, so twice the input
  // holds any result.
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // `ol` is the room left, so a 3-byte character becoming 2 bytes leaves 8 of 10, and the string
  // is cut to 2.
  out.resize(out.size() - ol);
  return out;
}

}  // namespace platform::testing
