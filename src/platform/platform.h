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

#include "platform/language.h"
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

// The program's own reasons for not reading a name, beyond the system's
// error numbers (which are positive). A directory is the system's EISDIR.
inline constexpr int NOT_REGULAR_FILE = -1;  // a FIFO, a socket, a device
inline Result not_regular_file() { return Result{NOT_REGULAR_FILE, "not a regular file"}; }
// A link where the program does not follow links.
inline constexpr int LINK_NOT_FOLLOWED = -2;
inline Result link_not_followed() { return Result{LINK_NOT_FOLLOWED, "a link, not followed"}; }
// A name that became another file between its look-up and its opening.
inline constexpr int FILE_REPLACED = -3;
inline Result file_replaced() { return Result{FILE_REPLACED, "replaced while it was opened"}; }
// A name that the program refuses to read: no regular file (a directory
// included), a link not followed, a file replaced while it was opened.
// Said, never read.
inline bool is_refused_error(const Result& r) {
  return r.error == EISDIR || r.error == NOT_REGULAR_FILE || r.error == LINK_NOT_FOLLOWED ||
         r.error == FILE_REPLACED;
}

// Whether a name that is a link is followed to its file: a picture is read
// through a link only by the modes that change nothing (Info, Html); the
// modes that rename never act through one. Only links that name another
// place count (POSIX symbolic links; on Windows symbolic links, junctions
// and mount points, not the reparse points of files kept elsewhere).
enum class Links { Follow, Refuse };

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
  // Gives a file made by create_private() the mode that new files get
  // (what the process's umask leaves of read and write for everyone), once
  // its last byte is written. Nothing to do where files have no such mode.
  virtual Result publish() = 0;
};

class InputFile;
class ReadBuffer;

// What tells one state of a file from another without reading it: which
// file the name holds (device and inode; volume serial and file id), its
// size and its last-modification time to the precision the file system
// keeps. A link is stamped itself, never followed.
struct FileStamp {
  bool exists = false;
  uint64_t volume = 0;
  uint64_t file = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;  // nanoseconds since the epoch
  bool operator==(const FileStamp&) const = default;
};

// Which directory a Directory is, as the file system tells: device and
// inode on POSIX, volume serial and file id on Windows. Two spellings of
// one directory ("sub", "./sub", "sub/") have one identity.
struct DirectoryId {
  uint64_t volume = 0;
  uint64_t file = 0;
  auto operator<=>(const DirectoryId&) const = default;
};

// How much of a file prefetch() asks for.
enum class PrefetchSpan { Head, Whole };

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

  // Opens a regular file for reading into `file` (InputFile::open). The
  // name is looked up first and opened only when it is a regular file, so
  // that a FIFO, a socket or a device is never opened nor waited on:
  // EISDIR for a directory, not_regular_file() for the others,
  // link_not_followed() for a link with Links::Refuse, file_replaced() when
  // the file opened is not the one looked up.
  virtual Result open_input(const std::string& name, Links links, InputFile* file,
                            FileStatus* status, ReadBuffer* buffer) = 0;
  // Opens the regular file `name` ahead of its turn and asks the system to
  // read it in meanwhile (`span`: all of it, or what is read of it before
  // a reader knows it), so that a cold disk works while earlier files are
  // read; open_input then takes that open file when the name is still the
  // same file. Nothing where the system has no such request.
  virtual void prefetch(const std::string& /*name*/, PrefetchSpan /*span*/) {}
  // Reads the first `limit` bytes of a regular file (all of a shorter one)
  // into `out` (cleared first), never more: what a file planted in the
  // program's place costs is bounded. Fails for anything that is not a
  // regular file and for a link, without waiting on pipes.
  virtual Result read_file(const std::string& name, size_t limit, std::string* out) = 0;

  // Creates `name`, only when no file or link of its name exists
  // (is_exists_error when the name is taken): never through a link.
  virtual Result create_new(const std::string& name, std::unique_ptr<OutputFile>* file) = 0;
  // The same for a temporary file: readable and writable by the owner
  // alone until OutputFile::publish() gives it its mode.
  virtual Result create_private(const std::string& name, std::unique_ptr<OutputFile>* file) = 0;
  // Opens an existing regular file for writing in place: neither created
  // nor cut, never through a link. Fails (EACCES) when no one has write
  // permission on it, also when the process could write it anyway (run as
  // root), and (EMLINK) when it has more than one name, since a write in
  // place would change the file under its other names too.
  virtual Result open_existing(const std::string& name, std::unique_ptr<OutputFile>* file) = 0;

  // Renames `from` to `to`, never replacing an existing `to`, not even one
  // that appears between a check and the rename (is_exists_error then).
  virtual Result rename_no_replace(const std::string& from, const std::string& to) = 0;
  // Replaces `to` by `from` in one step (for files the program owns, such
  // as its counter file).
  virtual Result rename_replace(const std::string& from, const std::string& to) = 0;
  virtual Result remove_file(const std::string& name) = 0;

  // Read-only attribute: clearing gives the owner write permission back.
  // Set on the file of that name, never through a link.
  virtual Result set_writable(const std::string& name, bool writable) = 0;
  // Sets the last-modification (and access) time of a file, never through
  // a link.
  virtual Result set_modified_time(const std::string& name, std::time_t when) = 0;
  // Gives `target` the permission bits of `model` and, where the process
  // may (run as root), its owner and group. Neither is taken or set
  // through a link.
  virtual Result copy_permissions(const std::string& model, const std::string& target) = 0;
  // True when no one has write permission on the file (mode bits only, so
  // that it holds for root too).
  virtual bool has_no_write_bits(const std::string& name) = 0;
  // Whether this process may add, rename and remove entries here, as the
  // system's access check tells without changing anything (a dry run
  // asks): the system's reason when not.
  virtual Result may_change_entries() = 0;

  // The names in the directory that begin with `prefix` and are longer.
  virtual std::vector<std::string> names_with_prefix(const std::string& prefix) = 0;

  virtual FileStamp stamp(const std::string& name) = 0;

  // The lock under which runs give out the numbers of this directory's
  // counter file `counter_name`: POSIX flock on the directory itself,
  // Windows a byte lock on "<counter_name>.lck" there (created when
  // missing, never a link). Tries once without waiting: `*taken` says
  // whether it is now held (false: another run holds it). A failure is a
  // lock that cannot be had at all (a file system without locks, a
  // folder where the lock file cannot be made). The system drops the lock
  // when the process ends, however it ends.
  virtual Result try_lock(const std::string& counter_name, bool* taken) = 0;
  virtual void unlock() = 0;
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
// the argument itself. On Windows the entries are read as the system holds
// them (UTF-16): one whose name the active code page cannot write is no
// match; it goes to `unnamed` (when not null) as the pattern's directory
// part and its name with those characters as "?" (unnamed_shown()). The
// names are appended to `names`, each ended by a zero byte, so that many
// thousands of them are one block of memory.
void expand_wildcard(const std::string& pattern, Encoding encoding, std::string* names,
                     std::vector<std::string>* unnamed = nullptr);

// The words of the process's command line (argv, program path included)
// that the code page of names cannot write: on Windows a word whose
// characters the active code page lacks, which argv holds in a stand-in
// that may be another file's name (best fit: "café" under code page 932
// becomes "cafe"). For each, its index in argv and how it is shown (the
// characters the code page lacks as "?"). None on POSIX, where words are
// bytes.
struct UnnamedWord {
  size_t index = 0;
  std::string shown;
};
std::vector<UnnamedWord> unnamed_words(size_t argc);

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
// Writes bytes as they are, with no conversion of line ends on any system,
// and flushes them; false when the stream could not take them all.
bool write_bytes(std::FILE* stream, std::string_view bytes);
// Whether write_text treats the kinds differently on `stream` (a console
// that shows characters); where it does not, the pieces of a line may be
// joined and written at once.
bool converts_kinds(std::FILE* stream);

// The encoding in which the system gives file names: UTF-8 or Shift-JIS
// (any other character set is treated byte by byte as Shift-JIS is).
Encoding name_encoding();

// The language of the program's own texts, from the user's locale (POSIX:
// LC_ALL, LC_MESSAGES, LANG; language_of_locale) or user interface
// language and active code page (Windows: language_of_windows). Asked once
// at start; a locale the system does not know gives Japanese, silently.
Language message_language();

// The code page in which the system gives names to the program (Windows:
// the ANSI code page); 0 where names are bytes of no code page (POSIX).
unsigned name_code_page();

// A name or path as the system gives it, in UTF-8: on Windows converted
// from the active code page; on POSIX the bytes themselves.
std::string name_as_utf8(std::string_view name);

// Text from a name, a file or the system (not the program's own text) as
// characters for the JSON output, in `utf8`, which the caller then checks
// to be UTF-8: on Windows converted from the active code page, false (with
// `utf8` untouched) when the bytes are no text of it (MB_ERR_INVALID_CHARS);
// elsewhere the bytes themselves.
bool text_as_utf8(std::string_view bytes, std::string* utf8);

// The system's rule for separators in paths: only "/" on POSIX systems,
// "/", "\\" and drives on Windows.
PathSyntax path_syntax();

// What an entry of a directory is, the entry itself (a link is a link,
// never followed).
enum class EntryKind { File, Directory, Link, Other };

struct DirectoryEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
  bool hidden = false;  // Windows: the hidden or system attribute
};

// The entries of the directory `path` ("" the working directory) but "."
// and "..", in the system's order, and which directory it is.
Result list_directory(const std::string& path, std::vector<DirectoryEntry>* entries,
                      DirectoryId* id);

// Where a prompt reads its key: standard input, or the terminal itself
// (/dev/tty, CONIN$) when standard input carries data such as a file list.
enum class KeySource { StandardInput, Terminal };

// read_key() from `source`; -1 when it has no more keys or there is no
// terminal.
int read_key(KeySource source);

// Whether the process has a terminal to read keys from.
bool has_terminal();

// Opens the file list `path` ("-": standard input) for reading as bytes,
// or says why it cannot be read.
Result open_list(const std::string& path, std::FILE** out);

}  // namespace platform
