// The stable text ids of the formats, which the machine-readable output
// carries: never renamed or reused.
#pragma once

#include <span>
#include <string_view>

#include "core/file_entry.h"

// "png", "jpeg", ...; every kind of JFIF, JFXX or other JPEG is "jpeg".
// Empty for Format::None.
std::string_view format_id(Format format);

// Every id once, in the order the summary lists them.
std::span<const std::string_view> format_ids();
