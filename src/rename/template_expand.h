// Name templates: a "%" and one letter stand for a property of the picture
// (date, size, old name, extension, running counter); every other
// character stands for itself. What each directive gives is in
// core/template_directives.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/file_entry.h"
#include "core/template_directives.h"

inline constexpr size_t MAX_NAME_LENGTH = 255;

// The name that `templ` gives the entry with this counter value. At most
// `limit` bytes: the text is cut there and the rest of the template
// dropped.
std::string expand_template(std::string_view templ, const FileEntry& entry, int counter,
                            size_t limit = MAX_NAME_LENGTH);
