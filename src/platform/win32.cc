// The platform layer on Windows, with the "A" functions of the Win32 API:
// names are bytes in the active code page, as the system gives them.
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/fault_seam.h"
#include "platform/input_file.h"
#include "platform/platform.h"

// The C runtime expands no wildcards: the program does it itself, in
// directory order, with its own matcher (read by the runtime at start).
extern "C" {
int _dowildcard = 0;
}

namespace platform {

namespace {

// Seconds between 1601-01-01 (FILETIME) and 1970-01-01 (time_t).
constexpr int64_t EPOCH_DIFFERENCE = 11644473600LL;
constexpr int64_t TICKS_PER_SECOND = 10000000LL;

// The errno value that stands for a system error code, so that callers see
// the same numbers as everywhere.
int errno_of(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_NO_MORE_FILES: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NO_UNICODE_TRANSLATION: return EILSEQ;
    case ERROR_BROKEN_PIPE: return EPIPE;
    default: return EINVAL;
  }
}

// The system's own text for a code, without the line end it comes with.
std::string system_text(DWORD code) {
  char* buf = nullptr;
  DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buf), 0, nullptr);
  std::string text = n > 0 && buf != nullptr ? std::string(buf, n) : std::string();
  if (buf != nullptr) LocalFree(buf);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  if (text.empty()) text = "system error " + std::to_string(code);
  return text;
}

Result system_failure(DWORD code) { return Result{errno_of(code), system_text(code)}; }

Result last_error() { return system_failure(GetLastError()); }

Result check(BOOL ok) { return ok ? Result::done() : last_error(); }

std::time_t to_time(const FILETIME& ft) {
  int64_t ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<std::time_t>(ticks / TICKS_PER_SECOND - EPOCH_DIFFERENCE);
}

FILETIME to_filetime(std::time_t t) {
  int64_t ticks = (static_cast<int64_t>(t) + EPOCH_DIFFERENCE) * TICKS_PER_SECOND;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return ft;
}

void fill_status(DWORD attributes, DWORD size_high, DWORD size_low, const FILETIME& written,
                 FileStatus* st) {
  st->exists = true;
  st->regular = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  st->writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  st->size = (static_cast<int64_t>(size_high) << 32) | size_low;
  st->modified = to_time(written);
}

// The file part of a path: after its last "\\", "/" or drive.
std::string_view file_part(std::string_view name, Encoding encoding) {
  size_t cut = last_separator(name, PathSyntax::Windows, encoding);
  if (cut != std::string_view::npos) return name.substr(cut + 1);
  return name.substr(drive_length(name));
}

// Bytes in the active code page as UTF-16, the way the "A" calls read them.
std::wstring widen(std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return wide;
}

// UTF-16 as bytes in the active code page, as the "A" calls give names.
std::string narrow(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                        nullptr, nullptr);
  return bytes;
}

// UTF-16 as bytes in the active code page without best fit: false when a
// character has no form there, `bytes` then holding "?" in its place. A
// best-fit stand-in ("e" for "é") could be another file's name.
bool exactly_narrow(std::wstring_view wide, std::string* bytes) {
  bytes->clear();
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  // UTF-8 writes every character (a lone surrogate as U+FFFD, which then
  // names no file); the flags and the default character are refused there.
  if (GetACP() == CP_UTF8) {
    *bytes = narrow(wide);
    return std::wstring_view(widen(*bytes)) == wide;
  }
  BOOL defaulted = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, "?",
                              &defaulted);
  if (n <= 0) return false;
  bytes->assign(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes->data(), n, "?",
                      &defaulted);
  return !defaulted;
}

// The whole path of `path` made by the rules of the "A" calls (the current
// directory of a drive, "." and "..", "/" for "\\", dots and blanks at the
// end of a name dropped), without their limit of MAX_PATH; the wide calls
// take it with "\\?\" in front. A device path ("\\.\NUL") stays one.
bool whole_path(const std::wstring& path, std::wstring* out) {
  DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return false;
  std::wstring buf(n, L'\0');
  n = GetFullPathNameW(path.c_str(), n, buf.data(), nullptr);
  if (n == 0 || n >= buf.size()) return false;
  buf.resize(n);
  *out = buf;
  return true;
}

std::wstring long_form(const std::wstring& whole) {
  if (whole.rfind(L"\\\\?\\", 0) == 0 || whole.rfind(L"\\\\.\\", 0) == 0) return whole;
  if (whole.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + whole.substr(2);
  return L"\\\\?\\" + whole;
}

bool is_console(HANDLE h) {
  DWORD mode;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode);
}

}  // namespace

Result failure(int error) { return Result{error, error_text(error)}; }

namespace {

class Win32OutputFile final : public OutputFile {
 public:
  Win32OutputFile(HANDLE h, uint64_t size) : handle_(h), size_(size) {}
  ~Win32OutputFile() override { close(); }

  Result write(std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) return failure(EBADF);
    while (!bytes.empty()) {
      if (int err = fault::before_change()) return failure(err);
      DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      BOOL ok = WriteFile(handle_, bytes.data(), chunk, &written, nullptr);
      Result r = ok ? Result::done() : last_error();
      fault::after_change();
      if (!r.ok()) return r;
      if (written == 0) return failure(EIO);
      bytes.remove_prefix(written);
      size_ += written;
    }
    return Result::done();
  }

  Result write_at(uint64_t offset, std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) return failure(EBADF);
    while (!bytes.empty()) {
      if (int err = fault::before_change()) return failure(err);
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      BOOL ok = WriteFile(handle_, bytes.data(), chunk, &written, &at);
      Result r = ok ? Result::done() : last_error();
      fault::after_change();
      if (!r.ok()) return r;
      if (written == 0) return failure(EIO);
      bytes.remove_prefix(written);
      offset += written;
    }
    // Written at an offset, the file pointer moved: put it back at the end
    // of what write() wrote.
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size_);
    if (!SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN)) return last_error();
    return Result::done();
  }

  Result truncate(uint64_t size) override {
    if (handle_ == INVALID_HANDLE_VALUE) return failure(EBADF);
    if (int err = fault::before_change()) return failure(err);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    BOOL ok = SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle_);
    Result r = ok ? Result::done() : last_error();
    fault::after_change();
    if (r.ok()) size_ = size;
    return r;
  }

  Result close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return Result::done();
    BOOL ok = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return check(ok);
  }

  bool is_open() const override { return handle_ != INVALID_HANDLE_VALUE; }
  uint64_t size() const override { return size_; }
  // Access lists are the folder's; there is no mode to give.
  Result publish() override { return is_open() ? Result::done() : failure(EBADF); }

 private:
  HANDLE handle_;
  uint64_t size_;
};

// A directory known by its whole path, each name looked up under it with
// the wide calls, and held open by a handle that gives its identity.
class Win32Directory final : public Directory {
 public:
  Win32Directory(std::wstring whole, HANDLE handle, DirectoryId id)
      : whole_(std::move(whole)), handle_(handle), id_(id) {}
  ~Win32Directory() override {
    if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
    CloseHandle(handle_);
  }

  DirectoryId id() const override { return id_; }

  Result usable() override {
    DWORD attributes = GetFileAttributesW(long_form(whole_).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_error();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return system_failure(ERROR_DIRECTORY);
    return Result::done();
  }

  FileStatus status(const std::string& name) override {
    FileStatus st;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!is_device_name(file_part(name, name_encoding())) &&
        GetFileAttributesExW(at(name).c_str(), GetFileExInfoStandard, &data))
      fill_status(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                  data.ftLastWriteTime, &st);
    return st;
  }

  bool exists(const std::string& name) override {
    return GetFileAttributesW(at(name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  Result open_input(const std::string& name, Links links, InputFile* file, FileStatus* status,
                    ReadBuffer* buffer) override {
    file->close();
    *status = FileStatus{};
    HANDLE h;
    BY_HANDLE_FILE_INFORMATION info;
    if (Result r = open_regular(name, links, &h, &info); !r.ok()) return r;
    fill_status(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime,
                status);
    if (!status->regular) {
      CloseHandle(h);
      return failure(EISDIR);
    }
    return file->adopt(reinterpret_cast<intptr_t>(h), static_cast<size_t>(status->size), buffer);
  }

  Result read_file(const std::string& name, size_t limit, std::string* out) override {
    out->clear();
    HANDLE h;
    BY_HANDLE_FILE_INFORMATION info;
    if (Result r = open_regular(name, Links::Refuse, &h, &info); !r.ok()) return r;
    Result r;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) r = failure(EISDIR);
    char buf[16384];
    while (r.ok() && out->size() < limit) {
      DWORD n = 0;
      DWORD want = static_cast<DWORD>(std::min(sizeof buf, limit - out->size()));
      if (!ReadFile(h, buf, want, &n, nullptr)) {
        r = last_error();
        break;
      }
      if (n == 0) break;
      out->append(buf, n);
    }
    CloseHandle(h);
    return r;
  }

  Result create_new(const std::string& name, std::unique_ptr<OutputFile>* file) override {
    file->reset();
    if (is_device_name(file_part(name, name_encoding())))
      return system_failure(ERROR_ACCESS_DENIED);
    if (int err = fault::before_change()) return failure(err);
    HANDLE h = CreateFileW(at(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    Result r = h == INVALID_HANDLE_VALUE ? last_error() : Result::done();
    fault::after_change();
    if (r.ok()) *file = std::make_unique<Win32OutputFile>(h, 0);
    return r;
  }

  Result create_private(const std::string& name, std::unique_ptr<OutputFile>* file) override {
    return create_new(name, file);
  }

  Result open_existing(const std::string& name, std::unique_ptr<OutputFile>* file) override {
    file->reset();
    std::wstring path = at(name);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_error();
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return failure(EACCES);
    if (attributes & FILE_ATTRIBUTE_READONLY) return failure(EACCES);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    BY_HANDLE_FILE_INFORMATION info;
    LARGE_INTEGER size;
    if (!GetFileInformationByHandle(h, &info) || !GetFileSizeEx(h, &size)) {
      Result r = last_error();
      CloseHandle(h);
      return r;
    }
    if (is_link(h, info.dwFileAttributes) || info.nNumberOfLinks > 1) {
      // A link, or a file with other names that a write in place would
      // change too.
      CloseHandle(h);
      return failure(info.nNumberOfLinks > 1 ? EMLINK : EACCES);
    }
    *file = std::make_unique<Win32OutputFile>(h, static_cast<uint64_t>(size.QuadPart));
    return Result::done();
  }

  Result rename_no_replace(const std::string& from, const std::string& to) override {
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a taken name, but
    // for the file's own name (or another spelling of it), where it renames
    // the file onto itself: that name is taken too.
    std::wstring target = at(to);
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
      return system_failure(ERROR_ALREADY_EXISTS);
    if (int err = fault::before_change()) return failure(err);
    fault::Scope after;
    return check(MoveFileExW(at(from).c_str(), target.c_str(), 0));
  }

  Result rename_replace(const std::string& from, const std::string& to) override {
    if (int err = fault::before_change()) return failure(err);
    fault::Scope after;
    return check(MoveFileExW(at(from).c_str(), at(to).c_str(), MOVEFILE_REPLACE_EXISTING));
  }

  Result remove_file(const std::string& name) override {
    if (int err = fault::before_change()) return failure(err);
    fault::Scope after;
    return check(DeleteFileW(at(name).c_str()));
  }

  Result set_writable(const std::string& name, bool writable) override {
    std::wstring path = at(name);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_error();
    attributes =
        writable ? (attributes & ~FILE_ATTRIBUTE_READONLY) : (attributes | FILE_ATTRIBUTE_READONLY);
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    return check(SetFileAttributesW(path.c_str(), attributes));
  }

  Result set_modified_time(const std::string& name, std::time_t when) override {
    // The DOS date and time keep even seconds only.
    when -= ((when % 2) + 2) % 2;
    HANDLE h =
        CreateFileW(at(name).c_str(), FILE_WRITE_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info) && is_link(h, info.dwFileAttributes)) {
      CloseHandle(h);
      return link_not_followed();
    }
    FILETIME ft = to_filetime(when);
    if (int err = fault::before_change()) {
      CloseHandle(h);
      return failure(err);
    }
    Result r = check(SetFileTime(h, nullptr, &ft, &ft));
    fault::after_change();
    CloseHandle(h);
    return r;
  }

  Result copy_permissions(const std::string& model, const std::string& target) override {
    // Windows keeps one such bit: read-only. Owners and access lists of a
    // replaced file go with the file system's rules for the new one.
    DWORD attributes = GetFileAttributesW(at(model).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_error();
    return set_writable(target, (attributes & FILE_ATTRIBUTE_READONLY) == 0);
  }

  bool has_no_write_bits(const std::string& name) override {
    DWORD attributes = GetFileAttributesW(at(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  }

  Result may_change_entries() override {
    // Opening the folder for adding files runs the access check of its
    // security descriptor; nothing is added.
    HANDLE h = CreateFileW(long_form(whole_).c_str(), FILE_ADD_FILE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    CloseHandle(h);
    return Result::done();
  }

  std::vector<std::string> names_with_prefix(const std::string& prefix) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(at(prefix + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      std::string entry = narrow(found.cFileName);
      if (entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0)
        names.push_back(std::move(entry));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
  }

  FileStamp stamp(const std::string& name) override {
    FileStamp st;
    if (is_device_name(file_part(name, name_encoding()))) return st;
    HANDLE h =
        CreateFileW(at(name).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return st;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
      st.exists = true;
      st.volume = info.dwVolumeSerialNumber;
      st.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
      st.size = (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
      int64_t ticks = (static_cast<int64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                      info.ftLastWriteTime.dwLowDateTime;
      st.modified_ns = (ticks - EPOCH_DIFFERENCE * TICKS_PER_SECOND) * 100;
    }
    CloseHandle(h);
    return st;
  }

  Result try_lock(const std::string& counter_name, bool* taken) override {
    *taken = false;
    if (lock_ == INVALID_HANDLE_VALUE) {
      // Opened, never followed: a link or a directory of that name is no
      // lock file of ours.
      HANDLE h =
          CreateFileW(at(counter_name + ".lck").c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (h == INVALID_HANDLE_VALUE) return last_error();
      BY_HANDLE_FILE_INFORMATION info;
      if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
          (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(h);
        return system_failure(ERROR_CANT_ACCESS_FILE);
      }
      lock_ = h;
    }
    OVERLAPPED at_start{};
    if (LockFileEx(lock_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at_start)) {
      *taken = true;
      return Result::done();
    }
    DWORD code = GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return Result::done();
    return system_failure(code);
  }

  void unlock() override {
    if (lock_ == INVALID_HANDLE_VALUE) return;
    OVERLAPPED at_start{};
    UnlockFileEx(lock_, 0, 1, 0, &at_start);
  }

 private:
  // The path that the wide calls take for a name in the directory.
  std::wstring at(const std::string& name) const {
    std::wstring joined = whole_;
    if (!joined.empty() && joined.back() != L'\\') joined += L'\\';
    joined += widen(name);
    std::wstring whole;
    return long_form(whole_path(joined, &whole) ? whole : joined);
  }

  // Opens an existing file for reading; a device name is refused before
  // the system sees it (opening CON would wait for the keyboard), and so is
  // anything that is not a file on a disk.
  // With Links::Refuse the name itself is opened, and one that is a link
  // to another place (a name surrogate: symbolic link, junction, mount
  // point) is refused; other reparse points (files kept elsewhere, such as
  // cloud or deduplicated files) are ordinary files.
  Result open_regular(const std::string& name, Links links, HANDLE* out,
                      BY_HANDLE_FILE_INFORMATION* info) {
    *out = INVALID_HANDLE_VALUE;
    if (is_device_name(file_part(name, name_encoding()))) return not_regular_file();
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (links == Links::Refuse) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE h = CreateFileW(at(name).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, info)) {
      CloseHandle(h);
      return system_failure(ERROR_FILE_NOT_FOUND);
    }
    if (links == Links::Refuse && is_link(h, info->dwFileAttributes)) {
      CloseHandle(h);
      return link_not_followed();
    }
    *out = h;
    return Result::done();
  }

  // Whether an open file is a link to another place.
  static bool is_link(HANDLE h, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag)) return true;
    return IsReparseTagNameSurrogate(tag.ReparseTag);
  }

  std::wstring whole_;  // without "\\?\"
  HANDLE handle_;
  DirectoryId id_;
  HANDLE lock_ = INVALID_HANDLE_VALUE;  // "<counter>.lck", opened at the first lock
};

}  // namespace

Result open_directory(const std::string& path, std::unique_ptr<Directory>* out) {
  out->reset();
  std::wstring whole;
  if (!whole_path(path.empty() ? std::wstring(L".") : widen(path), &whole)) return last_error();
  HANDLE h = CreateFileW(long_form(whole).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error();
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) {
    Result r = last_error();
    CloseHandle(h);
    return r;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    CloseHandle(h);
    return system_failure(ERROR_DIRECTORY);
  }
  DirectoryId id{info.dwVolumeSerialNumber,
                 (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  *out = std::make_unique<Win32Directory>(std::move(whole), h, id);
  return Result::done();
}

std::string full_path(const std::string& path) {
  std::wstring whole;
  if (!whole_path(widen(path.empty() ? std::string(".") : path), &whole)) return path;
  return narrow(whole);
}

long process_id() { return static_cast<long>(GetCurrentProcessId()); }

bool process_exists(long pid) {
  if (pid <= 0) return false;
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (h == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
  CloseHandle(h);
  return running;
}

bool is_terminal(std::FILE* stream) {
  HANDLE h = stream == stdout   ? GetStdHandle(STD_OUTPUT_HANDLE)
             : stream == stderr ? GetStdHandle(STD_ERROR_HANDLE)
                                : INVALID_HANDLE_VALUE;
  return is_console(h);
}

std::time_t now() { return std::time(nullptr); }

bool to_local(std::time_t t, std::tm* out) {
  __time64_t t64 = t;
  return _localtime64_s(out, &t64) == 0;
}

std::time_t from_local(std::tm t) { return std::mktime(&t); }

std::string error_text(int err) { return std::strerror(err); }

int read_key() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (is_console(in)) {
    FlushConsoleInputBuffer(in);  // discard what was typed before
    int c = _getch();
    // A function or arrow key comes as two codes; the second names it.
    if (c == 0 || c == 0xE0) _getch();
    return c;
  }
  if (in == INVALID_HANDLE_VALUE || in == nullptr) return -1;
  for (;;) {
    unsigned char c;
    DWORD n = 0;
    if (!ReadFile(in, &c, 1, &n, nullptr) || n != 1) return -1;
    if (c != '\r' && c != '\n') return c;
  }
}

void expand_wildcard(const std::string& pattern, Encoding encoding, std::string* names,
                     std::vector<std::string>* unnamed) {
  // The prefix runs to the last separator or, without one, past a drive.
  size_t cut = last_separator(pattern, PathSyntax::Windows, encoding);
  size_t prefix_length = cut == std::string::npos ? drive_length(pattern) : cut + 1;
  std::string prefix = pattern.substr(0, prefix_length);
  std::string file_pattern = pattern.substr(prefix_length);

  size_t before = names->size();
  // The wide search: the "A" one gives a name the code page cannot write
  // with "?" or a best-fit stand-in, which names no file or another one.
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(widen(prefix + "*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    std::string entry;
    do {
      bool nameable = exactly_narrow(found.cFileName, &entry);
      if (entry.empty() || entry[0] == '.') continue;
      if (found.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        continue;
      if (!wildcard_match(file_pattern, entry, encoding)) continue;
      if (nameable) {
        names->append(prefix);
        names->append(entry);
        *names += '\0';
      } else if (unnamed != nullptr) {
        unnamed->push_back(prefix + entry);
      }
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  if (names->size() == before) {
    names->append(pattern);
    *names += '\0';
  }
}

std::vector<UnnamedWord> unnamed_words(size_t argc) {
  std::vector<UnnamedWord> unnamed;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return unnamed;
  // Split as the runtime split argv, word for word; should the two ever
  // disagree on the count, no word can be matched to its argv place.
  if (static_cast<size_t>(count) == argc) {
    std::string shown;
    for (int i = 0; i < count; ++i)
      if (!exactly_narrow(words[i], &shown)) unnamed.push_back({static_cast<size_t>(i), shown});
  }
  LocalFree(words);
  return unnamed;
}

std::string program_path(const std::string& argv0) {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return argv0;
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() > 32768) return argv0;
    path.resize(path.size() * 2);
  }
}

void write_text(std::FILE* stream, TextKind kind, std::string_view bytes) {
  if (bytes.empty()) return;
  HANDLE h = stream == stdout   ? GetStdHandle(STD_OUTPUT_HANDLE)
             : stream == stderr ? GetStdHandle(STD_ERROR_HANDLE)
                                : INVALID_HANDLE_VALUE;
  if (is_console(h)) {
    // The console shows characters: own text is Shift-JIS whatever the
    // console's code page, names and file bytes are in the system's.
    UINT code_page = kind == TextKind::Own ? 932 : CP_ACP;
    int n =
        MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n > 0) {
      std::wstring wide(static_cast<size_t>(n), L'\0');
      MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                          n);
      std::fflush(stream);
      DWORD written = 0;
      if (WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) return;
    }
  }
  // Redirected: the bytes themselves, through the runtime's text stream,
  // which ends lines with CR LF.
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

bool write_bytes(std::FILE* stream, std::string_view bytes) {
  // A binary stream: "\n" stays one byte.
  std::fflush(stream);
  int old_mode = _setmode(_fileno(stream), _O_BINARY);
  bool all = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  all = std::fflush(stream) == 0 && all;
  if (old_mode != -1) _setmode(_fileno(stream), old_mode);
  return all;
}

bool converts_kinds(std::FILE* stream) { return is_terminal(stream); }

PathSyntax path_syntax() { return PathSyntax::Windows; }

Result list_directory(const std::string& path, std::vector<DirectoryEntry>* entries,
                      DirectoryId* id) {
  entries->clear();
  std::wstring whole;
  if (!whole_path(path.empty() ? std::wstring(L".") : widen(path), &whole)) return last_error();
  std::wstring dir = long_form(whole);
  HANDLE h = CreateFileW(dir.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error();
  BY_HANDLE_FILE_INFORMATION info;
  BOOL known = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!known) return last_error();
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return system_failure(ERROR_DIRECTORY);
  *id = DirectoryId{info.dwVolumeSerialNumber,
                    (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  if (dir.back() != L'\\') dir += L'\\';
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((dir + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND ? Result::done() : system_failure(code);
  }
  do {
    std::wstring_view wide = found.cFileName;
    if (wide == L"." || wide == L"..") continue;
    DirectoryEntry entry{narrow(wide), EntryKind::File, false};
    DWORD a = found.dwFileAttributes;
    // Links that name another place; a file kept elsewhere (a cloud
    // placeholder) is a reparse point too, and stays what it is.
    if ((a & FILE_ATTRIBUTE_REPARSE_POINT) && (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
                                               found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT))
      entry.kind = EntryKind::Link;
    else if (a & FILE_ATTRIBUTE_DIRECTORY)
      entry.kind = EntryKind::Directory;
    entry.hidden = (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    entries->push_back(std::move(entry));
  } while (FindNextFileW(find, &found));
  DWORD code = GetLastError();
  FindClose(find);
  return code == ERROR_NO_MORE_FILES ? Result::done() : system_failure(code);
}

int read_key(KeySource source) {
  if (source == KeySource::StandardInput) return read_key();
  // _getch() reads the console whatever standard input is.
  if (!has_terminal()) return -1;
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in != INVALID_HANDLE_VALUE) {
    FlushConsoleInputBuffer(in);
    CloseHandle(in);
  }
  int c = _getch();
  if (c == 0 || c == 0xE0) _getch();
  return c;
}

bool has_terminal() {
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  bool console = is_console(in);
  CloseHandle(in);
  return console;
}

Result open_list(const std::string& path, std::FILE** out) {
  if (path == "-") {
    // Bytes as they are: the text mode would end the list at a Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    *out = stdin;
    return Result::done();
  }
  DWORD attributes = GetFileAttributesW(widen(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return failure(EISDIR);
  *out = _wfopen(widen(path).c_str(), L"rb");
  if (*out == nullptr) return failure(errno);
  return Result::done();
}

std::string name_as_utf8(std::string_view name) {
  std::wstring wide = widen(name);
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                        nullptr, nullptr);
  return bytes;
}

bool text_as_utf8(std::string_view bytes, std::string* utf8) {
  if (std::all_of(bytes.begin(), bytes.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    utf8->assign(bytes);
    return true;
  }
  // Strict: a byte that is no character of the code page fails the whole
  // text, which then goes out as its bytes.
  int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                      wide.data(), n);
  int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return false;
  utf8->assign(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8->data(), m, nullptr, nullptr);
  return true;
}

unsigned name_code_page() { return GetACP(); }

Language message_language() { return language_of_windows(GetUserDefaultUILanguage(), GetACP()); }

Encoding name_encoding() {
  switch (GetACP()) {
    case 932: return Encoding::ShiftJis;
    case 65001: return Encoding::Utf8;
    default: {
      CPINFO info;
      return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1 ? Encoding::DoubleByte
                                                              : Encoding::SingleByte;
    }
  }
}

InputFile::~InputFile() { close(); }

size_t InputFile::read_up_to(intptr_t handle, unsigned char* to, size_t size) {
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  size_t got = 0;
  while (got < size) {
    DWORD chunk = size - got > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size - got);
    DWORD n = 0;
    if (!ReadFile(h, to + got, chunk, &n, nullptr) || n == 0) break;
    got += n;
  }
  return got;
}

void InputFile::close_handle(intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

namespace {

using PrefetchVirtualMemoryCall = BOOL(WINAPI*)(HANDLE, ULONG_PTR, PWIN32_MEMORY_RANGE_ENTRY,
                                                ULONG);

// PrefetchVirtualMemory came with Windows 8; before it, the pages of a view
// come as they are reached, read ahead by the system on its own.
PrefetchVirtualMemoryCall prefetch_virtual_memory() {
  static const PrefetchVirtualMemoryCall call = [] {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    FARPROC found = kernel != nullptr ? GetProcAddress(kernel, "PrefetchVirtualMemory") : nullptr;
    return reinterpret_cast<PrefetchVirtualMemoryCall>(reinterpret_cast<void (*)()>(found));
  }();
  return call;
}

}  // namespace

// A window's pages are asked for in one request, which the system serves
// while the search goes on: there is no call that waits for them, so the
// window reached and the next are asked for alike.
void MappedWindows::bring_in(const unsigned char* at, size_t size, bool) {
  PrefetchVirtualMemoryCall call = prefetch_virtual_memory();
  if (call == nullptr) return;
  WIN32_MEMORY_RANGE_ENTRY range{const_cast<unsigned char*>(at), size};
  call(GetCurrentProcess(), 1, &range, 0);
}

// Unlocking pages that were never locked takes them out of the working set
// (the call then fails with ERROR_NOT_LOCKED, which is expected): they stay
// in the system's cache and come back from it if they are read again.
void MappedWindows::let_go(const unsigned char* at, size_t size) {
  VirtualUnlock(const_cast<unsigned char*>(at), size);
}

Result InputFile::load_whole() {
  if (whole_) return Result::done();
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  HANDLE mapping = CreateFileMappingA(h, nullptr, PAGE_READONLY, 0, 0, nullptr);
  void* p = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
  if (mapping != nullptr) CloseHandle(mapping);  // the view keeps it
  if (p != nullptr) {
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
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return last_error();
  unsigned char* to = reinterpret_cast<unsigned char*>(copy_.data());
  data_ = to;
  size_ = read_up_to(handle_, to, whole_size_);
  whole_ = true;
  return Result::done();
}

// A mapped file cannot be cut short on Windows while its view is open: the
// system refuses to shorten it. The readers are called once.
void InputFile::read_guarded(void (*call)(void*, const unsigned char*, size_t), void* reader) {
  call(reader, data_, size_);
}

void InputFile::close() {
  if (mapped_size_ != 0) UnmapViewOfFile(data_);
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  mapped_size_ = 0;
  data_ = nullptr;
  size_ = whole_size_ = 0;
  whole_ = true;
  std::string().swap(copy_);
}

}  // namespace platform
