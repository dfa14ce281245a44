// What the main loop asks of the renaming subsystem.
#pragma once

#include <cstdio>

#include "driver/file_entry.h"
#include "driver/run_options.h"

// True when the entry's name already fits a template (of this directory's
// counter file, of -f in Restore mode, or the default one). Otherwise sets
// the entry's base name to the name up to its first ".".
bool name_fits_template(FileEntry& entry, const RunOptions& options);

// Loads the counter (and, without -f, the template) of the current
// directory's counter file. Returns the counter.
int load_counter(RunOptions& options);

// Stores the run's template and counter in the counter file. 0 when written.
int save_counter(const RunOptions& options);

// Renames the entry's file to the expansion of the run's template.
int rename_entry(FileEntry& entry, const RunOptions& options);

// Gives a template-made name its old base name and extension back.
int restore_entry(FileEntry& entry, const RunOptions& options);

// Creates the undo file in the current directory; sets options.undo_stream.
std::FILE* open_undo_file(RunOptions& options);
