// What the main loop asks of the renaming subsystem.
#pragma once

#include <cstdio>

#include "driver/file_entry.h"
#include "driver/run_options.h"

inline constexpr char BAD_MARKER[] = ".bad";

// True when the entry's name already fits a template: in Rename and Html
// mode any template of this directory's counter file, in Restore mode the
// -f template and then the file's last template; the default template when
// the directory has no counter file. On a fit the entry's base name becomes
// the old base name embedded in the name; otherwise, when there is a
// counter file, the name up to its first ".".
bool name_fits_template(FileEntry& entry, const RunOptions& options);

// Loads the counter (and, without -f, the template) of the current
// directory's counter file. Returns the counter.
int load_counter(RunOptions& options);

// Adds 1 to the counter (it stops at the largest int).
void advance_counter(RunOptions& options);

// Stores the run's template and counter in the counter file, replacing it
// in one step. 0 when written, negative when not (the old file is intact).
int save_counter(const RunOptions& options);

// Renames the entry's file to the expansion of the run's template. 1 when
// the user declined at the prompt, else 0.
int rename_entry(FileEntry& entry, const RunOptions& options);

// Gives a template-made name its old base name and extension back.
int restore_entry(FileEntry& entry, const RunOptions& options);

// Creates the undo file in the current directory; sets options.undo_stream.
std::FILE* open_undo_file(RunOptions& options);
