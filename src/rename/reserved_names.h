// The names the program keeps for its own files beside the pictures: the
// counter file, its backup, temporaries and lock, the index page and its
// temporaries, and the undo files. No picture is given one of them, so
// that the clean-up of temporaries left by killed runs can never take a
// picture for one.
#pragma once

#include <string>
#include <string_view>

#include "platform/paths.h"
#include "platform/platform.h"

// True when `name` is one of the program's own names: `counter_name`, and
// with ".old", ".lck" or ".tmp<digits>" after it, `page_name` and with
// ".tmp<digits>" after it, "U<14 digits>.BAT" and "U<14 digits>.sh". On
// Windows letter case does not count, and neither do the dots and blanks
// at the end of a name, which the system drops.
bool is_reserved_name(std::string_view name, std::string_view counter_name,
                      std::string_view page_name, platform::PathSyntax syntax);

// The temporary that process `pid` writes beside `base`: "<base>.tmp<pid>".
std::string temporary_name(std::string_view base, long pid);

// The process id in the name of a temporary of `base`, or -1 when `name`
// is not "<base>.tmp<digits>".
long temporary_process_id(std::string_view name, std::string_view base);

// True for bytes that a temporary of the program may hold and a picture
// cannot: none, or text (no control byte but tab, CR and LF). Every
// picture format has a NUL or a control byte in its first bytes.
bool is_temporary_content(std::string_view bytes);

// Removes, in `dir`, the temporaries of `base` that runs
// killed while writing left: named "<base>.tmp<digits>" after a process
// that no longer runs, and holding what no picture can hold.
void remove_leftover_temporaries(platform::Directory& dir, const std::string& base);
