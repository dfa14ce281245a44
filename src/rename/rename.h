// Renaming a picture to the name its template gives it, and giving a
// template-made name its old base name and extension back. The outcome of
// each comes back as a value and is reported in one place.
#pragma once

#include <string>
#include <string_view>

#include "core/console.h"
#include "core/file_entry.h"
#include "platform/platform.h"
#include "rename/undo_file.h"

inline constexpr char BAD_MARKER[] = ".bad";

// The name that `templ` gives the entry, cut to MAX_NAME_LENGTH bytes
// without halving a character of `encoding`. A damaged picture's name carries
// ".bad" before its last "."; when that makes it longer than
// MAX_NAME_LENGTH, bytes just before ".bad" are dropped, whole characters
// of `encoding` at a time, so that the marker survives.
std::string new_name_for(const FileEntry& entry, std::string_view templ, int counter,
                         platform::Encoding encoding);

enum class RenameOutcome { Renamed, Declined, Exists, Reserved, Failed };

struct RenameResult {
  RenameOutcome outcome = RenameOutcome::Failed;
  std::string old_name;
  std::string new_name;
  platform::Result error;       // Failed: why
  platform::Result time_error;  // Renamed: the picture's time could not be set
  platform::Result undo_error;  // the undo line of a failed rename could not be taken back
};

// The names of the program's own files that the run uses (is_reserved_name).
struct OwnNames {
  std::string counter_name;
  std::string page_name;
};

// The pair that a rename or restore begins its line with: "[old]->[new] ".
Report rename_pair(std::string_view old_name, std::string_view new_name);

// Renames the entry's file to `new_name` (the caller has shown the pair), never
// over an existing file and never to a name the program keeps for its own
// files (is_reserved_name with `own`: Reserved); with `ask_first` (-V) asks
// first. The undo line is written before the rename (a picture whose line
// cannot be written keeps its name) and taken back when the rename fails;
// it names the picture in `undo_dir`, its directory as seen from the undo
// file's (undo_directory()). A renamed picture gets the time it was taken
// when the entry carries one. `shown_dir` ("sub/" with --recursive) comes
// before both names of the result, which the messages show.
RenameResult rename_entry(platform::Directory& dir, const FileEntry& entry,
                          const std::string& new_name, bool ask_first, const OwnNames& own,
                          Console& console, UndoFile* undo, std::string_view undo_dir,
                          std::string_view shown_dir = {});

// Whether the picture has the name it was to get, or kept its own for a
// reason that is no failure: it was renamed, the user said no, or the new
// name is its own name.
bool got_its_name(const RenameResult& result);

// What is said of a rename that left the picture without its new name:
// the existing name, the reserved name, the system's error; empty for one
// that was done or declined.
Report rename_message(const RenameResult& result, Language language);

// Reports what rename_entry did: rename_message(), the end of the line
// (which the answer ended when it asked first), then rename_notes().
void report_rename(const RenameResult& result, bool asked_first, Console& console);
// Says what went wrong beside a rename: the undo line that could not be
// taken back, the time that could not be set.
void rename_notes(const RenameResult& result, Console& console);

// The name that restoring gives the entry: the base name that the matcher
// captured, "." and the extension (without the "." when that is empty).
std::string restore_name(const FileEntry& entry);

// Gives the entry's file restore_name() (the caller has shown the pair),
// unless that is a name the program keeps for its own files. `shown_dir`
// as for rename_entry().
RenameResult restore_entry(platform::Directory& dir, const FileEntry& entry, const OwnNames& own,
                           std::string_view shown_dir = {});

// What is said of a restore that did not give the name: the reserved
// name, the existing name, "errno: <number> [<system's text>]"; empty
// for one that was done.
Report restore_message(const RenameResult& result, Language language);
// Says restore_message(): the system's error on standard output, the
// others on standard error.
void report_restore(const RenameResult& result, Console& console);
