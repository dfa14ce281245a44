// The operating-system services the program uses, behind one header.
// posix.cc implements them for Linux and win32.cc for Windows; callers never
// test the platform. Failures come back as values: a Result holds the
// system's error number and its text.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace platform {

// The outcome of a call to the system: error 0 means done.
struct Result {
  int error = 0;
  std::string text;  // the system's text for `error`; empty when done

  bool ok() const { return error == 0; }
  static Result done() { return {}; }
};

// The Result for a system error number.
Result failure(int error);

// Error numbers that callers tell apart.
// The target name is taken.
inline bool is_exists_error(const Result& r) { return r.error == EEXIST; }
// A file that is there but may not be read: no permission, or held by
// another program (both systems give the C library's error numbers).
inline bool is_unreadable_error(const Result& r) { return r.error == EACCES || r.error == EPERM; }

// Status of a file looked up by name.
struct FileStatus {
  bool exists = false;
  bool regular = false;
  bool writable = false;  // the owner may write it
  int64_t size = 0;
  std::time_t modified = 0;  // last modification, seconds since the epoch
};

// A file written by the program (undo file, counter file, page), made by a
// Directory. Writes go to the system at once.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes all of `bytes` at the end of what was written.
  virtual Result write(std::string_view bytes) = 0;
  // Writes all of `bytes` at `offset`, leaving the other bytes and the
  // position of write() as they are. A file-changing call like write().
  virtual Result write_at(uint64_t offset, std::string_view bytes) = 0;
  // Cuts the file back to its first `size` bytes.
  virtual Result truncate(uint64_t size) = 0;
  virtual Result close() = 0;
  virtual bool is_open() const = 0;
  virtual uint64_t size() const = 0;  // bytes written and kept
};

class InputFile;
class ReadBuffer;

// Which directory a Directory is, as the file system tells: device and
// inode on POSIX, volume serial and file id on Windows. Two spellings of
// one directory ("sub", "./sub", "sub/") have one identity.
struct DirectoryId {
  uint64_t volume = 0;
  uint64_t file = 0;
  auto operator<=>(const DirectoryId&) const = default;
};

// One directory and the files in it, found by their names there: plain
// names, never paths. The system's directories come from open_directory();
// the tests put one in memory in their place. The calls that change a file
// (create, write, truncate, rename, remove, set time) pass the fault seam.
class Directory {
 public:
  virtual ~Directory() = default;

  virtual DirectoryId id() const = 0;

  // Whether the directory can still be read: the system's error when it
  // was removed or lost its permissions meanwhile.
  virtual Result usable() = 0;

  // Status of a file (links followed); `exists` false when there is none.
  virtual FileStatus status(const std::string& name) = 0;
  // True when an entry of that name exists (file, directory or anything
  // else, also a dangling symbolic link).
  virtual bool exists(const std::string& name) = 0;

  // Opens a regular file for reading into `file` (InputFile::open).
  virtual Result open_input(const std::string& name, InputFile* file, FileStatus* status,
                            ReadBuffer* buffer) = 0;
  // Reads a whole regular file into `out` (cleared first). Fails for
  // anything that is not a regular file, without waiting on pipes.
  virtual Result read_file(const std::string& name, std::string* out) = 0;

  // Creates `name`, only when no file of its name exists (is_exists_error
  // when the name is taken).
  virtual Result create_new(const std::string& name, std::unique_ptr<OutputFile>* file) = 0;
  // Opens an existing regular file for writing in place: neither created
  // nor cut. Fails (EACCES) when no one has write permission on it, also
  // when the process could write it anyway (run as root).
  virtual Result open_existing(const std::string& name, std::unique_ptr<OutputFile>* file) = 0;

  // Renames `from` to `to`, never replacing an existing `to`, not even one
  // that appears between a check and the rename (is_exists_error then).
  virtual Result rename_no_replace(const std::string& from, const std::string& to) = 0;
  // Replaces `to` by `from` in one step (for files the program owns, such
  // as its counter file).
  virtual Result rename_replace(const std::string& from, const std::string& to) = 0;
  virtual Result remove_file(const std::string& name) = 0;

  // Read-only attribute: clearing gives the owner write permission back.
  virtual Result set_writable(const std::string& name, bool writable) = 0;
  // Sets the last-modification (and access) time of a file.
  virtual Result set_modified_time(const std::string& name, std::time_t when) = 0;
  // Gives `target` the permission bits of `model` and, where the process
  // may (run as root), its owner and group.
  virtual Result copy_permissions(const std::string& model, const std::string& target) = 0;
  // True when no one has write permission on the file (mode bits only, so
  // that it holds for root too).
  virtual bool has_no_write_bits(const std::string& name) = 0;

  // The names in the directory that begin with `prefix` and are longer.
  virtual std::vector<std::string> names_with_prefix(const std::string& prefix) = 0;
};

// Opens the directory `path` (empty: the working directory, which the run
// never changes). A relative path is taken from the working directory.
Result open_directory(const std::string& path, std::unique_ptr<Directory>* out);

// The whole path of the directory `path` as the system makes it from the
// working directory (and on Windows a drive's current directory); `path`
// itself where the system cannot say.
std::string full_path(const std::string& path);

// This process's id, and whether a process of that id runs.
long process_id();
bool process_exists(long pid);

// Local time, following TZ.
std::time_t now();
bool to_local(std::time_t t, std::tm* out);
// Converts a local broken-down time back; -1 when it cannot be converted.
std::time_t from_local(std::tm t);

// The text of an error number.
std::string error_text(int err);

// True when the stream goes to a terminal (a console).
bool is_terminal(std::FILE* stream);

// Reads one key for a Yes/No question: on a terminal one key without echo
// and without Enter, otherwise the next byte of standard input that is not
// CR or LF. Returns -1 at the end of input.
int read_key();

// Expands an argument holding "*" or "?": the entries of the pattern's
// directory that match its file part (wildcard_match; directories and dot
// files skipped), each with the pattern's directory part in front, sorted
// by byte order on Linux and in directory order on Windows. No match gives
// the argument itself.
std::vector<std::string> expand_wildcard(const std::string& pattern, Encoding encoding);

// The path of the running program: the file it was started from where the
// system can tell, otherwise `argv0`.
std::string program_path(const std::string& argv0);

// What a piece of console output is: the program's own text (ASCII and
// Shift-JIS messages) or bytes from a file name or a file.
enum class TextKind { Own, Bytes };

// Writes a piece to standard output or standard error (`stream` is stdout
// or stderr). Where the stream is a console that shows characters rather
// than bytes, the piece is converted after its kind: own text from
// Shift-JIS, names from the system's code page; anywhere else the bytes go
// out as they are, with the line ends of the system's text streams.
void write_text(std::FILE* stream, TextKind kind, std::string_view bytes);

// The encoding in which the system gives file names: UTF-8 or Shift-JIS
// (any other character set is treated byte by byte as Shift-JIS is).
Encoding name_encoding();

// The code page in which the system gives names to the program (Windows:
// the ANSI code page); 0 where names are bytes of no code page (POSIX).
unsigned name_code_page();

// The system's rule for separators in paths: only "/" on POSIX systems,
// "/", "\\" and drives on Windows.
PathSyntax path_syntax();

}  // namespace platform
