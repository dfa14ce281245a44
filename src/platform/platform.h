// The operating-system services the program uses, behind one header.
// posix.cc implements them for Linux; callers never test the platform.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// Status of a file looked up by name.
struct FileStatus {
  bool exists = false;
  bool regular = false;
  bool writable = false;     // the owner may write it
  int64_t size = 0;
  std::time_t modified = 0;  // last modification, seconds since the epoch
};

FileStatus file_status(const std::string& name);

// True when a directory entry of that name exists (file, directory or
// anything else, also a dangling symbolic link).
bool entry_exists(const std::string& name);

// Working directory. get_cwd returns false when it cannot be read.
bool get_cwd(std::string* dir);
bool change_dir(const std::string& dir);

// The working directory at start, held open so that the program can return
// to it whatever its path length.
class SavedDirectory {
 public:
  SavedDirectory() = default;
  ~SavedDirectory();
  SavedDirectory(const SavedDirectory&) = delete;
  SavedDirectory& operator=(const SavedDirectory&) = delete;
  bool save();
  bool restore() const;

 private:
  int fd_ = -1;
};

// Renames `from` to `to`, never replacing an existing `to`, not even one
// that appears between a check and the rename. On failure returns false
// with errno set (EEXIST when `to` exists).
bool rename_no_replace(const std::string& from, const std::string& to);

// Replaces `to` by `from` atomically (for files the program owns, such as
// its counter file). On failure returns false with errno set.
bool rename_replace(const std::string& from, const std::string& to);

bool remove_file(const std::string& name);

// Read-only attribute: clearing gives the owner write permission back.
bool set_writable(const std::string& name, bool writable);

// Sets the last-modification (and access) time of a file.
bool set_modified_time(const std::string& name, std::time_t when);

// Local time, following TZ.
std::time_t now();
bool to_local(std::time_t t, std::tm* out);
// Converts a local broken-down time back; -1 when it cannot be converted.
std::time_t from_local(std::tm t);

// The text of an error number.
std::string error_text(int err);

// Reads one key for a Yes/No question: on a terminal one key without echo
// and without Enter, otherwise the next byte of standard input that is not
// CR or LF. Returns -1 at the end of input.
int read_key();

// Expands an argument holding "*" or "?": the matching entries of the
// pattern's directory (case-insensitive match, directories and dot files
// skipped), sorted by byte order, each with the pattern's directory part in
// front. No match gives the argument itself.
std::vector<std::string> expand_wildcard(const std::string& pattern);

// Case-insensitive glob match of "*" and "?" on bytes.
bool wildcard_match(const std::string& pattern, const std::string& name);

}  // namespace platform
