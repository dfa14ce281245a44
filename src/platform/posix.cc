// The platform layer on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/input_file.h"
#include "platform/platform.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace platform {

namespace {

Result last_error() { return failure(errno); }

Result check(int rc) { return rc == 0 ? Result::done() : last_error(); }

void fill_status(const struct stat& sb, FileStatus* st) {
  st->exists = true;
  st->regular = S_ISREG(sb.st_mode);
  st->writable = (sb.st_mode & S_IWUSR) != 0;
  st->size = sb.st_size;
  st->modified = sb.st_mtime;
}

}  // namespace

Result failure(int error) { return Result{error, error_text(error)}; }

bool is_exists_error(const Result& r) { return r.error == EEXIST; }

FileStatus file_status(const std::string& name) {
  FileStatus st;
  struct stat sb;
  if (::stat(name.c_str(), &sb) == 0) fill_status(sb, &st);
  return st;
}

bool entry_exists(const std::string& name) {
  struct stat sb;
  return ::lstat(name.c_str(), &sb) == 0;
}

Result get_cwd(std::string* dir) {
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::strlen(buf.c_str()));
      *dir = buf;
      return Result::done();
    }
    if (errno != ERANGE || buf.size() > (1u << 20)) return last_error();
    buf.resize(buf.size() * 2);
  }
}

Result change_dir(const std::string& dir) { return check(::chdir(dir.c_str())); }

SavedDirectory::~SavedDirectory() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Result SavedDirectory::save() {
#ifdef O_PATH
  int fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
  if (fd < 0) return last_error();
  handle_ = fd;
  return Result::done();
}

Result SavedDirectory::restore() const {
  if (handle_ < 0) return failure(EBADF);
  return check(::fchdir(static_cast<int>(handle_)));
}

Result rename_no_replace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0)
    return Result::done();
  if (errno != ENOSYS && errno != EINVAL) return last_error();
#endif
  // File systems without renameat2: link fails when the target exists.
  if (::link(from.c_str(), to.c_str()) != 0) return last_error();
  if (::unlink(from.c_str()) != 0) {
    Result r = last_error();
    ::unlink(to.c_str());
    return r;
  }
  return Result::done();
}

Result rename_replace(const std::string& from, const std::string& to) {
  return check(::rename(from.c_str(), to.c_str()));
}

Result remove_file(const std::string& name) { return check(::unlink(name.c_str())); }

Result set_writable(const std::string& name, bool writable) {
  struct stat sb;
  if (::stat(name.c_str(), &sb) != 0) return last_error();
  mode_t mode = sb.st_mode & 07777;
  mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  return check(::chmod(name.c_str(), mode));
}

Result set_modified_time(const std::string& name, std::time_t when) {
  struct timespec times[2];
  times[0].tv_sec = when;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  return check(::utimensat(AT_FDCWD, name.c_str(), times, 0));
}

OutputFile::~OutputFile() { close(); }

Result OutputFile::create_new(const std::string& name) {
  close();
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return last_error();
  handle_ = fd;
  return Result::done();
}

Result OutputFile::write(std::string_view bytes) {
  if (handle_ < 0) return failure(EBADF);
  while (!bytes.empty()) {
    ssize_t n = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return last_error();
    if (n == 0) return failure(EIO);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return Result::done();
}

Result OutputFile::close() {
  if (handle_ < 0) return Result::done();
  int rc = ::close(static_cast<int>(handle_));
  handle_ = -1;
  return check(rc);
}

Result read_file(const std::string& name, std::string* out) {
  out->clear();
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return last_error();
  struct stat sb;
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    Result r = S_ISREG(sb.st_mode) ? last_error() : failure(EISDIR);
    ::close(fd);
    return r;
  }
  out->reserve(static_cast<size_t>(sb.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Result r = last_error();
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return Result::done();
}

std::time_t now() { return std::time(nullptr); }

bool to_local(std::time_t t, std::tm* out) { return ::localtime_r(&t, out) != nullptr; }

std::time_t from_local(std::tm t) { return std::mktime(&t); }

std::string error_text(int err) { return std::strerror(err); }

int read_key() {
  if (::isatty(STDIN_FILENO)) {
    struct termios old_mode;
    if (::tcgetattr(STDIN_FILENO, &old_mode) == 0) {
      ::tcflush(STDIN_FILENO, TCIFLUSH);  // discard what was typed before
      struct termios raw = old_mode;
      raw.c_lflag &= ~(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      unsigned char c;
      ssize_t n;
      do n = ::read(STDIN_FILENO, &c, 1);
      while (n < 0 && errno == EINTR);
      ::tcsetattr(STDIN_FILENO, TCSANOW, &old_mode);
      return n == 1 ? c : -1;
    }
  }
  for (;;) {
    unsigned char c;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return -1;
    if (c != '\r' && c != '\n') return c;
  }
}

std::vector<std::string> expand_wildcard(const std::string& pattern, Encoding encoding) {
  size_t cut = last_separator(pattern, encoding);
  std::string prefix = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  std::string file_pattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  std::string dir;
  if (prefix.empty()) {
    dir = ".";
  } else {
    std::string file;
    split_path(prefix + ".", encoding, &dir, &file);
  }

  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (struct dirent* e = ::readdir(d)) {
      std::string entry = e->d_name;
      if (entry.empty() || entry[0] == '.') continue;
      if (!wildcard_match(file_pattern, entry)) continue;
      struct stat sb;
      std::string path = dir + "/" + entry;
      if (::stat(path.c_str(), &sb) != 0 || S_ISDIR(sb.st_mode)) continue;
      names.push_back(entry);
    }
    ::closedir(d);
  }
  if (names.empty()) return {pattern};
  std::sort(names.begin(), names.end());
  for (auto& n : names) n = prefix + n;
  return names;
}

std::string program_path(const std::string& argv0) { return argv0; }

void write_text(std::FILE* stream, TextKind, std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

Encoding name_encoding() {
  // Only the character set follows the locale; numbers keep the C format.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = ::nl_langinfo(CODESET);
  bool utf8 = codeset != nullptr &&
              (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  return utf8 ? Encoding::Utf8 : Encoding::ShiftJis;
}

InputFile::~InputFile() { close(); }

Result InputFile::open(const std::string& name, FileStatus* status) {
  close();
  *status = FileStatus{};
  // Non-blocking, so that a pipe put in a file's place never hangs the run.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return last_error();
  struct stat sb;
  if (::fstat(fd, &sb) != 0) {
    Result r = last_error();
    ::close(fd);
    return r;
  }
  fill_status(sb, status);
  if (!S_ISREG(sb.st_mode)) {
    ::close(fd);
    return failure(EISDIR);
  }
  size_t size = static_cast<size_t>(sb.st_size);
  if (size > 0) {
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      data_ = static_cast<const unsigned char*>(p);
      size_ = size;
      mapped_ = true;
    } else {
      // Read it instead, in pieces, up to what the file now holds.
      copy_.clear();
      char buf[65536];
      for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        copy_.append(buf, static_cast<size_t>(n));
      }
      data_ = reinterpret_cast<const unsigned char*>(copy_.data());
      size_ = copy_.size();
    }
  }
  ::close(fd);
  return Result::done();
}

void InputFile::close() {
  if (mapped_) ::munmap(const_cast<unsigned char*>(data_), size_);
  mapped_ = false;
  data_ = nullptr;
  size_ = 0;
  copy_.clear();
}

}  // namespace platform
