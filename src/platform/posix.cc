// The platform layer on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/fault_seam.h"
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

namespace {

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~PosixOutputFile() override { close(); }

  Result write(std::string_view bytes) override {
    if (fd_ < 0) return failure(EBADF);
    while (!bytes.empty()) {
      if (int err = fault::before_change()) return failure(err);
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      fault::after_change();
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return last_error();
      if (n == 0) return failure(EIO);
      bytes.remove_prefix(static_cast<size_t>(n));
      size_ += static_cast<uint64_t>(n);
    }
    return Result::done();
  }

  Result write_at(uint64_t offset, std::string_view bytes) override {
    if (fd_ < 0) return failure(EBADF);
    while (!bytes.empty()) {
      if (int err = fault::before_change()) return failure(err);
      ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
      fault::after_change();
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return last_error();
      if (n == 0) return failure(EIO);
      bytes.remove_prefix(static_cast<size_t>(n));
      offset += static_cast<uint64_t>(n);
    }
    return Result::done();
  }

  Result truncate(uint64_t size) override {
    if (fd_ < 0) return failure(EBADF);
    if (int err = fault::before_change()) return failure(err);
    int rc = ::ftruncate(fd_, static_cast<off_t>(size));
    fault::after_change();
    if (rc != 0) return last_error();
    // The descriptor appends: later writes go to the new end.
    if (::lseek(fd_, static_cast<off_t>(size), SEEK_SET) < 0) return last_error();
    size_ = size;
    return Result::done();
  }

  Result close() override {
    if (fd_ < 0) return Result::done();
    int rc = ::close(fd_);
    fd_ = -1;
    return check(rc);
  }

  bool is_open() const override { return fd_ >= 0; }
  uint64_t size() const override { return size_; }

  Result publish() override {
    if (fd_ < 0) return failure(EBADF);
    // The umask can only be read by setting it: set back at once (the
    // program has one thread).
    mode_t mask = ::umask(0);
    ::umask(mask);
    return check(::fchmod(fd_, 0666 & ~mask));
  }

 private:
  int fd_;
  uint64_t size_;
};

// A directory held by its descriptor: every name is looked up in it,
// whatever the working directory is, and wherever the directory is moved.
class PosixDirectory final : public Directory {
 public:
  PosixDirectory(int fd, DirectoryId id) : fd_(fd), id_(id) {}
  ~PosixDirectory() override {
    for (const Prefetched& p : prefetched_) ::close(p.fd);
    ::close(fd_);
  }

  DirectoryId id() const override { return id_; }

  Result usable() override {
    struct stat sb;
    if (::fstat(fd_, &sb) != 0) return last_error();
    if (sb.st_nlink == 0) return failure(ENOENT);  // removed
    // Listing it and looking names up in it take read and search rights.
    int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return last_error();
    ::close(fd);
    return Result::done();
  }

  FileStatus status(const std::string& name) override {
    FileStatus st;
    struct stat sb;
    if (::fstatat(fd_, name.c_str(), &sb, 0) == 0) fill_status(sb, &st);
    return st;
  }

  bool exists(const std::string& name) override {
    struct stat sb;
    return ::fstatat(fd_, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0;
  }

  void prefetch(const std::string& name, PrefetchSpan span) override {
    if (prefetched_.size() >= PREFETCH_LIMIT) {
      ::close(prefetched_.front().fd);
      prefetched_.erase(prefetched_.begin());
    }
    // Opened as a file whose links are refused: it suits either setting. A
    // name that fails here is passed over; its turn says why.
    int fd;
    struct stat sb;
    if (!open_regular(name, Links::Refuse, &fd, &sb).ok()) return;
    // A small file whole; of a large one what is read before it is known,
    // unless the whole is wanted.
    off_t ahead =
        span == PrefetchSpan::Whole || sb.st_size < static_cast<off_t>(InputFile::MAP_THRESHOLD)
            ? sb.st_size
            : static_cast<off_t>(InputFile::HEAD_SIZE);
    ::posix_fadvise(fd, 0, ahead, POSIX_FADV_WILLNEED);
    prefetched_.push_back(Prefetched{name, fd, sb.st_dev, sb.st_ino});
  }

  Result open_input(const std::string& name, Links links, InputFile* file, FileStatus* status,
                    ReadBuffer* buffer) override {
    file->close();
    *status = FileStatus{};
    int fd;
    struct stat sb;
    if (take_prefetched(name, links, &fd, &sb)) {
      fill_status(sb, status);
      return file->adopt(fd, static_cast<size_t>(sb.st_size), buffer);
    }
    if (Result r = open_regular(name, links, &fd, &sb); !r.ok()) {
      if (is_refused_error(r)) fill_status(sb, status);
      return r;
    }
    fill_status(sb, status);
    return file->adopt(fd, static_cast<size_t>(sb.st_size), buffer);
  }

  Result read_file(const std::string& name, size_t limit, std::string* out) override {
    out->clear();
    int fd;
    struct stat sb;
    if (Result r = open_regular(name, Links::Refuse, &fd, &sb); !r.ok()) return r;
    out->reserve(std::min(limit, static_cast<size_t>(sb.st_size)));
    char buf[16384];
    while (out->size() < limit) {
      ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out->size()));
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

  Result create_new(const std::string& name, std::unique_ptr<OutputFile>* file) override {
    return create(name, 0666, file);
  }

  Result create_private(const std::string& name, std::unique_ptr<OutputFile>* file) override {
    return create(name, 0600, file);
  }

  Result open_existing(const std::string& name, std::unique_ptr<OutputFile>* file) override {
    file->reset();
    int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return last_error();
    struct stat sb;
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) || (sb.st_mode & 0222) == 0) {
      ::close(fd);
      return failure(EACCES);
    }
    if (sb.st_nlink > 1) {
      ::close(fd);
      return failure(EMLINK);
    }
    *file = std::make_unique<PosixOutputFile>(fd, static_cast<uint64_t>(sb.st_size));
    return Result::done();
  }

  Result rename_no_replace(const std::string& from, const std::string& to) override {
    if (int err = fault::before_change()) return failure(err);
    fault::Scope after;
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0)
      return Result::done();
    if (errno != ENOSYS && errno != EINVAL) return last_error();
#endif
    // File systems without renameat2: link fails when the target exists.
    if (::linkat(fd_, from.c_str(), fd_, to.c_str(), 0) != 0) return last_error();
    if (::unlinkat(fd_, from.c_str(), 0) != 0) {
      Result r = last_error();
      ::unlinkat(fd_, to.c_str(), 0);
      return r;
    }
    return Result::done();
  }

  Result rename_replace(const std::string& from, const std::string& to) override {
    if (int err = fault::before_change()) return failure(err);
    fault::Scope after;
    return check(::renameat(fd_, from.c_str(), fd_, to.c_str()));
  }

  Result remove_file(const std::string& name) override {
    if (int err = fault::before_change()) return failure(err);
    fault::Scope after;
    return check(::unlinkat(fd_, name.c_str(), 0));
  }

  Result set_writable(const std::string& name, bool writable) override {
    int fd;
    if (Result r = open_no_follow(name, &fd); !r.ok()) return r;
    struct stat sb;
    Result r = check(::fstat(fd, &sb));
    if (r.ok()) {
      mode_t mode = sb.st_mode & 07777;
      mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
      r = check(::fchmod(fd, mode));
    }
    ::close(fd);
    return r;
  }

  Result set_modified_time(const std::string& name, std::time_t when) override {
    struct timespec times[2];
    times[0].tv_sec = when;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (int err = fault::before_change()) return failure(err);
    fault::Scope after;
    struct stat sb;
    if (::fstatat(fd_, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) return last_error();
    if (S_ISLNK(sb.st_mode)) return link_not_followed();
    return check(::utimensat(fd_, name.c_str(), times, AT_SYMLINK_NOFOLLOW));
  }

  Result copy_permissions(const std::string& model, const std::string& target) override {
    struct stat sb;
    if (::fstatat(fd_, model.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) return last_error();
    if (S_ISLNK(sb.st_mode)) return link_not_followed();
    int fd;
    if (Result r = open_no_follow(target, &fd); !r.ok()) return r;
    Result r = check(::fchmod(fd, sb.st_mode & 07777));
    if (r.ok() && ::geteuid() == 0) r = check(::fchown(fd, sb.st_uid, sb.st_gid));
    ::close(fd);
    return r;
  }

  bool has_no_write_bits(const std::string& name) override {
    struct stat sb;
    return ::fstatat(fd_, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && (sb.st_mode & 0222) == 0;
  }

  Result may_change_entries() override {
    // With the effective ids, as the renames would be made.
    if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0) return last_error();
    return Result::done();
  }

  std::vector<std::string> names_with_prefix(const std::string& prefix) override {
    std::vector<std::string> names;
    // A listing of its own: a duplicate of the descriptor would share (and
    // move) the directory's read position.
    int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
      ::close(fd);
      return names;
    }
    while (struct dirent* e = ::readdir(d)) {
      std::string_view entry = e->d_name;
      if (entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0)
        names.emplace_back(entry);
    }
    ::closedir(d);
    return names;
  }

  FileStamp stamp(const std::string& name) override {
    FileStamp st;
    struct stat sb;
    if (::fstatat(fd_, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) return st;
    st.exists = true;
    st.volume = static_cast<uint64_t>(sb.st_dev);
    st.file = static_cast<uint64_t>(sb.st_ino);
    st.size = sb.st_size;
    st.modified_ns = static_cast<int64_t>(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
    return st;
  }

  Result try_lock(const std::string&, bool* taken) override {
    *taken = false;
    int rc;
    do {
      rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
      *taken = true;
      return Result::done();
    }
    if (errno == EWOULDBLOCK) return Result::done();
    return last_error();
  }

  void unlock() override { ::flock(fd_, LOCK_UN); }

 private:
  // Opens `name` for reading when it is a regular file: looked up first, so
  // that a FIFO, a socket or a device is never opened (an open could wait
  // or act on a device), then opened without waiting and checked again on
  // the descriptor, which must be the file that was looked up. With
  // Links::Refuse, a link is neither looked through nor opened through.
  // `*sb` is the status seen, also for a name that is not a regular file.
  Result open_regular(const std::string& name, Links links, int* fd, struct stat* sb) {
    *fd = -1;
    const bool follow = links == Links::Follow;
    if (::fstatat(fd_, name.c_str(), sb, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
      return last_error();
    if (S_ISLNK(sb->st_mode)) return link_not_followed();
    if (S_ISDIR(sb->st_mode)) return failure(EISDIR);
    if (!S_ISREG(sb->st_mode)) return not_regular_file();
    struct stat seen = *sb;
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    int opened = ::openat(fd_, name.c_str(), flags);
    if (opened < 0) return errno == ELOOP && !follow ? link_not_followed() : last_error();
    if (::fstat(opened, sb) != 0) {
      Result r = last_error();
      ::close(opened);
      return r;
    }
    if (!S_ISREG(sb->st_mode) || sb->st_dev != seen.st_dev || sb->st_ino != seen.st_ino) {
      ::close(opened);
      return file_replaced();
    }
    *fd = opened;
    return Result::done();
  }

  // The descriptor that prefetch() opened for `name`, when the name is
  // still that regular file as `links` looks it up; its status as it is now.
  bool take_prefetched(const std::string& name, Links links, int* fd, struct stat* sb) {
    auto p = std::find_if(prefetched_.begin(), prefetched_.end(),
                          [&](const Prefetched& p) { return p.name == name; });
    if (p == prefetched_.end()) return false;
    Prefetched taken = *p;
    prefetched_.erase(p);
    bool same =
        ::fstatat(fd_, name.c_str(), sb, links == Links::Follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(sb->st_mode) && sb->st_dev == taken.dev && sb->st_ino == taken.ino;
    if (!same) {
      ::close(taken.fd);
      return false;
    }
    *fd = taken.fd;
    return true;
  }

  // Creates `name` with `mode` (less the umask), never through a link.
  Result create(const std::string& name, mode_t mode, std::unique_ptr<OutputFile>* file) {
    file->reset();
    if (int err = fault::before_change()) return failure(err);
    int fd =
        ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    Result r = fd < 0 ? last_error() : Result::done();
    fault::after_change();
    if (r.ok()) *file = std::make_unique<PosixOutputFile>(fd, 0);
    return r;
  }

  // Opens the file `name` itself, never through a link, to change its
  // attributes by its descriptor.
  Result open_no_follow(const std::string& name, int* fd) {
    *fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (*fd >= 0) return Result::done();
    return errno == ELOOP ? link_not_followed() : last_error();
  }

  // Files opened ahead of their turn (prefetch), oldest first.
  struct Prefetched {
    std::string name;
    int fd;
    dev_t dev;
    ino_t ino;
  };
  static constexpr size_t PREFETCH_LIMIT = 8;

  int fd_;
  DirectoryId id_;
  std::vector<Prefetched> prefetched_;
};

}  // namespace

Result open_directory(const std::string& path, std::unique_ptr<Directory>* out) {
  out->reset();
  int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_error();
  struct stat sb;
  if (::fstat(fd, &sb) != 0) {
    Result r = last_error();
    ::close(fd);
    return r;
  }
  DirectoryId id{static_cast<uint64_t>(sb.st_dev), static_cast<uint64_t>(sb.st_ino)};
  *out = std::make_unique<PosixDirectory>(fd, id);
  return Result::done();
}

std::string full_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return path;
  std::string whole(buf);
  if (path.empty()) return whole;
  if (whole.back() != '/') whole += '/';
  return whole + path;
}

long process_id() { return static_cast<long>(::getpid()); }

bool process_exists(long pid) {
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::time_t now() { return std::time(nullptr); }

bool to_local(std::time_t t, std::tm* out) { return ::localtime_r(&t, out) != nullptr; }

std::time_t from_local(std::tm t) { return std::mktime(&t); }

std::string error_text(int err) { return std::strerror(err); }

bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

namespace {

// One key from the terminal `fd`, without echo and without Enter, into
// `key` (-1 at its end); false when `fd` is no terminal whose mode can be
// set.
bool read_terminal_key(int fd, int* key) {
  struct termios old_mode;
  if (::tcgetattr(fd, &old_mode) != 0) return false;
  ::tcflush(fd, TCIFLUSH);  // discard what was typed before
  struct termios raw = old_mode;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  unsigned char c;
  ssize_t n;
  do n = ::read(fd, &c, 1);
  while (n < 0 && errno == EINTR);
  ::tcsetattr(fd, TCSANOW, &old_mode);
  *key = n == 1 ? c : -1;
  return true;
}

}  // namespace

int read_key() {
  if (int key; ::isatty(STDIN_FILENO) && read_terminal_key(STDIN_FILENO, &key)) return key;
  for (;;) {
    unsigned char c;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return -1;
    if (c != '\r' && c != '\n') return c;
  }
}

void expand_wildcard(const std::string& pattern, Encoding encoding, std::string* names,
                     std::vector<std::string>*) {
  size_t cut = last_separator(pattern, PathSyntax::Posix, encoding);
  std::string prefix = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  std::string file_pattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  std::string dir;
  if (prefix.empty()) {
    dir = ".";
  } else {
    std::string file;
    split_path(prefix + ".", PathSyntax::Posix, encoding, &dir, &file);
  }

  // The matching names in one block, then in order.
  std::string found;
  std::vector<uint32_t> order;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (struct dirent* e = ::readdir(d)) {
      const char* entry = e->d_name;
      if (entry[0] == '\0' || entry[0] == '.') continue;
      if (!wildcard_match(file_pattern, entry)) continue;
      // The entry's type as the directory gives it; only a link, or a file
      // system that does not say, costs a look at the entry itself.
      bool directory = e->d_type == DT_DIR;
      if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
        struct stat sb;
        if (::fstatat(::dirfd(d), entry, &sb, 0) != 0) continue;
        directory = S_ISDIR(sb.st_mode);
      }
      if (directory) continue;
      found.append(entry);
      found += '\0';
    }
    ::closedir(d);
  }
  if (found.empty()) {
    names->append(pattern);
    *names += '\0';
    return;
  }
  // Sorted as offsets into the block: a quarter of the memory of views.
  order.reserve(static_cast<size_t>(std::count(found.begin(), found.end(), '\0')));
  for (size_t at = 0; at < found.size(); at = found.find('\0', at) + 1)
    order.push_back(static_cast<uint32_t>(at));
  const char* text = found.c_str();  // each name ends at its zero byte
  std::sort(order.begin(), order.end(),
            [text](uint32_t a, uint32_t b) { return std::strcmp(text + a, text + b) < 0; });
  names->reserve(names->size() + found.size() + order.size() * prefix.size());
  for (uint32_t at : order) {
    names->append(prefix);
    names->append(text + at);
    *names += '\0';
  }
}

std::vector<UnnamedWord> unnamed_words(size_t) { return {}; }

std::string program_path(const std::string& argv0) { return argv0; }

void write_text(std::FILE* stream, TextKind, std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

bool text_as_utf8(std::string_view bytes, std::string* utf8) {
  utf8->assign(bytes);
  return true;
}

bool write_bytes(std::FILE* stream, std::string_view bytes) {
  bool all = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  return std::fflush(stream) == 0 && all;
}

bool converts_kinds(std::FILE*) { return false; }

PathSyntax path_syntax() { return PathSyntax::Posix; }

namespace {

EntryKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Directory;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Other;
}

}  // namespace

Result list_directory(const std::string& path, std::vector<DirectoryEntry>* entries,
                      DirectoryId* id) {
  entries->clear();
  int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_error();
  struct stat sb;
  if (::fstat(fd, &sb) != 0) {
    Result r = last_error();
    ::close(fd);
    return r;
  }
  *id = DirectoryId{static_cast<uint64_t>(sb.st_dev), static_cast<uint64_t>(sb.st_ino)};
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    Result r = last_error();
    ::close(fd);
    return r;
  }
  errno = 0;
  while (struct dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry{std::string(name), EntryKind::Other, false};
    switch (e->d_type) {
      case DT_REG: entry.kind = EntryKind::File; break;
      case DT_DIR: entry.kind = EntryKind::Directory; break;
      case DT_LNK: entry.kind = EntryKind::Link; break;
      case DT_UNKNOWN:
        // File systems that do not say: the entry itself is asked.
        if (::fstatat(::dirfd(d), e->d_name, &sb, AT_SYMLINK_NOFOLLOW) == 0)
          entry.kind = kind_of(sb.st_mode);
        break;
      default: break;
    }
    entries->push_back(std::move(entry));
    errno = 0;
  }
  Result r = errno == 0 ? Result::done() : last_error();
  ::closedir(d);
  return r;
}

int read_key(KeySource source) {
  if (source == KeySource::StandardInput) return read_key();
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  int key = -1;
  if (!read_terminal_key(fd, &key)) key = -1;
  ::close(fd);
  return key;
}

bool has_terminal() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

Result open_list(const std::string& path, std::FILE** out) {
  if (path == "-") {
    *out = stdin;
    return Result::done();
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return last_error();
  struct stat sb;
  if (::fstat(fd, &sb) == 0 && S_ISDIR(sb.st_mode)) {
    ::close(fd);
    return failure(EISDIR);
  }
  *out = ::fdopen(fd, "rb");
  if (*out == nullptr) {
    Result r = last_error();
    ::close(fd);
    return r;
  }
  return Result::done();
}

std::string name_as_utf8(std::string_view name) { return std::string(name); }

unsigned name_code_page() { return 0; }

Encoding name_encoding() {
  // Only the character set follows the locale; numbers keep the C format.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = ::nl_langinfo(CODESET);
  bool utf8 = codeset != nullptr &&
              (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  return utf8 ? Encoding::Utf8 : Encoding::ShiftJis;
}

Language message_language() {
  std::string_view locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      locale = value;
      break;
    }
  }
  // The codeset of that locale as the system has it; none for a locale it
  // does not know (the C rule then holds). Nothing global changes here.
  std::string codeset;
  if (!locale.empty()) {
    locale_t probe = ::newlocale(LC_CTYPE_MASK, std::string(locale).c_str(), locale_t(0));
    if (probe != locale_t(0)) {
      const char* name = ::nl_langinfo_l(CODESET, probe);
      if (name != nullptr) codeset = name;
      ::freelocale(probe);
    }
  }
  return language_of_locale(locale, codeset);
}

namespace {

// The mapping that a read is going over, for the SIGBUS handler. A signal
// handler reaches nothing but static storage; this pointer is set only
// while a mapped file's bytes are being read (InputFile::read_guarded) and
// is the one piece of state of this kind.
struct GuardedMapping {
  uintptr_t begin = 0;
  uintptr_t end = 0;
  uintptr_t page = 4096;
  volatile sig_atomic_t cut = 0;  // a page past the file's end was touched
};
thread_local GuardedMapping* guarded_mapping = nullptr;

// Reading a mapped page past the end of a file that was cut short raises
// SIGBUS. Inside the guarded mapping the page is replaced by one of zeros
// and the read goes on; anywhere else the signal keeps its default action.
void on_bus_error(int, siginfo_t* info, void*) {
  GuardedMapping* m = guarded_mapping;
  uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  if (m != nullptr && at >= m->begin && at < m->end) {
    void* page = reinterpret_cast<void*>(at & ~(m->page - 1));
    if (::mmap(page, m->page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      m->cut = 1;
      return;
    }
  }
  ::signal(SIGBUS, SIG_DFL);  // the fault comes again and ends the process
}

}  // namespace

InputFile::~InputFile() { close(); }

size_t InputFile::read_up_to(intptr_t handle, unsigned char* to, size_t size) {
  int fd = static_cast<int>(handle);
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, to + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

void InputFile::close_handle(intptr_t handle) { ::close(static_cast<int>(handle)); }

namespace {

// Maps `size` bytes of the file read-only at an address one page off the
// 2 MiB boundaries. The system may hold a file's pages in pieces of 2 MiB
// and, where the mapping's addresses line up with them, enter a whole piece
// at the first read of any byte of it: 2 MiB of memory for a header. Off
// the boundaries, pages are entered a few at a time, and windows bound what
// a search holds.
void* map_unaligned(int fd, size_t size) {
  const size_t piece = size_t{2} << 20;
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  void* area =
      ::mmap(nullptr, size + piece, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (area == MAP_FAILED) return ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  uintptr_t begin = reinterpret_cast<uintptr_t>(area);
  // The first boundary in the area, one page on: still inside it.
  uintptr_t at = ((begin + piece - 1) & ~(piece - 1)) + page;
  void* p = ::mmap(reinterpret_cast<void*>(at), size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0);
  if (p == MAP_FAILED) {
    ::munmap(area, size + piece);
    return p;
  }
  // The rest of the area is given back, before and after the mapping.
  uintptr_t end = (at + size + page - 1) & ~(page - 1);
  if (at > begin) ::munmap(area, at - begin);
  if (begin + size + piece > end)
    ::munmap(reinterpret_cast<void*>(end), begin + size + piece - end);
  return p;
}

}  // namespace

void MappedWindows::bring_in(const unsigned char* at, size_t size, bool wait) {
  void* p = const_cast<unsigned char*>(at);
#ifdef MADV_POPULATE_READ
  // Entered into the mapping in one call rather than a fault per page;
  // before Linux 5.14 the call fails and the pages come as they are reached.
  if (wait && ::madvise(p, size, MADV_POPULATE_READ) == 0) return;
#endif
  if (!wait) ::madvise(p, size, MADV_WILLNEED);
}

void MappedWindows::let_go(const unsigned char* at, size_t size) {
  // The mapping is private and never written: its pages are the file's, and
  // come back from it if they are read again.
  ::madvise(const_cast<unsigned char*>(at), size, MADV_DONTNEED);
}

Result InputFile::load_whole() {
  if (whole_) return Result::done();
  int fd = static_cast<int>(handle_);
  // Mapped without MAP_POPULATE: a page is entered when a reader reaches it,
  // or with its window (MappedWindows).
  void* p = map_unaligned(fd, whole_size_);
  if (p != MAP_FAILED) {
    data_ = static_cast<const unsigned char*>(p);
    size_ = mapped_size_ = whole_size_;
    whole_ = true;
    windows_.start(data_, size_);
    return Result::done();
  }
  // A file that cannot be mapped is read into memory of its own, when there
  // is room for it.
  try {
    copy_.resize(whole_size_);
  } catch (const std::bad_alloc&) {
    std::string().swap(copy_);
    return failure(ENOMEM);
  }
  unsigned char* to = reinterpret_cast<unsigned char*>(copy_.data());
  if (::lseek(fd, 0, SEEK_SET) != 0) return last_error();
  data_ = to;
  size_ = read_up_to(fd, to, whole_size_);
  whole_ = true;
  return Result::done();
}

void InputFile::read_guarded(void (*call)(void*, const unsigned char*, size_t), void* reader) {
  if (mapped_size_ == 0) {
    call(reader, data_, size_);
    return;
  }
  GuardedMapping mapping;
  mapping.begin = reinterpret_cast<uintptr_t>(data_);
  mapping.end = mapping.begin + mapped_size_;
  mapping.page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  struct sigaction action {
  }, old_action{};
  action.sa_sigaction = on_bus_error;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &old_action);
  guarded_mapping = &mapping;
  // A file that keeps shrinking is followed a few times; the last reading
  // stands (pages it lost read as zeros).
  for (int pass = 0; pass < 4; ++pass) {
    mapping.cut = 0;
    windows_.start(data_, size_);
    call(reader, data_, size_);
    struct stat sb;
    if (!mapping.cut || ::fstat(static_cast<int>(handle_), &sb) != 0) break;
    size_t now = sb.st_size < 0 ? 0 : static_cast<size_t>(sb.st_size);
    if (now >= size_) break;
    size_ = now;
  }
  guarded_mapping = nullptr;
  ::sigaction(SIGBUS, &old_action, nullptr);
}

void InputFile::close() {
  if (mapped_size_ != 0) ::munmap(const_cast<unsigned char*>(data_), mapped_size_);
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
  mapped_size_ = 0;
  data_ = nullptr;
  size_ = whole_size_ = 0;
  whole_ = true;
  std::string().swap(copy_);
}

}  // namespace platform
