#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/mapped_file.h"
#include "platform/platform.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace platform {

FileStatus file_status(const std::string& name) {
  FileStatus st;
  struct stat sb;
  if (::stat(name.c_str(), &sb) != 0) return st;
  st.exists = true;
  st.regular = S_ISREG(sb.st_mode);
  st.writable = (sb.st_mode & S_IWUSR) != 0;
  st.size = sb.st_size;
  st.modified = sb.st_mtime;
  return st;
}

bool entry_exists(const std::string& name) {
  struct stat sb;
  return ::lstat(name.c_str(), &sb) == 0;
}

bool get_cwd(std::string* dir) {
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::strlen(buf.c_str()));
      *dir = buf;
      return true;
    }
    if (errno != ERANGE || buf.size() > (1u << 20)) return false;
    buf.resize(buf.size() * 2);
  }
}

bool change_dir(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

SavedDirectory::~SavedDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

bool SavedDirectory::save() {
#ifdef O_PATH
  fd_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  fd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
  return fd_ >= 0;
}

bool SavedDirectory::restore() const { return fd_ >= 0 && ::fchdir(fd_) == 0; }

bool rename_no_replace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0)
    return true;
  if (errno != ENOSYS && errno != EINVAL) return false;
#endif
  // File systems without renameat2: link fails when the target exists.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    int err = errno;
    ::unlink(to.c_str());
    errno = err;
    return false;
  }
  return true;
}

bool rename_replace(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& name) { return ::unlink(name.c_str()) == 0; }

bool set_writable(const std::string& name, bool writable) {
  struct stat sb;
  if (::stat(name.c_str(), &sb) != 0) return false;
  mode_t mode = sb.st_mode & 07777;
  mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  return ::chmod(name.c_str(), mode) == 0;
}

bool set_modified_time(const std::string& name, std::time_t when) {
  struct timespec times[2];
  times[0].tv_sec = when;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, name.c_str(), times, 0) == 0;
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

static unsigned char fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool wildcard_match(const std::string& pattern, const std::string& name) {
  // Iterative glob with one backtrack point: linear in practice, never
  // exponential.
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' ||
                fold(static_cast<unsigned char>(pattern[p])) ==
                    fold(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> expand_wildcard(const std::string& pattern) {
  size_t cut = pattern.find_last_of("/\\");
  std::string prefix = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  std::string file_pattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  std::string dir = prefix.empty() ? "." : prefix;
  std::replace(dir.begin(), dir.end(), '\\', '/');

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

MappedFile::~MappedFile() { close(); }

bool MappedFile::open(const std::string& name) {
  close();
  // Non-blocking, so that a pipe put in a file's place never hangs the run.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat sb;
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(fd);
    return false;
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
  return true;
}

void MappedFile::close() {
  if (mapped_) ::munmap(const_cast<unsigned char*>(data_), size_);
  mapped_ = false;
  data_ = nullptr;
  size_ = 0;
  copy_.clear();
}

}  // namespace platform
