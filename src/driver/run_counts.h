// The counts of one run that --summary gives at its end: files named or
// found, verdicts, what was done to them, and the formats seen.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/file_entry.h"
#include "core/json_line.h"

struct RunCounts {
  int64_t files = 0;
  int64_t ok = 0;
  int64_t bad = 0;
  int64_t not_picture = 0;
  int64_t failed = 0;  // could not be read, or the change failed
  int64_t renamed = 0;
  int64_t restored = 0;
  int64_t listed = 0;
  std::map<std::string_view, int64_t> formats;  // by format id

  // A picture with its verdict and format.
  void picture(const FileEntry& entry);

  // "summary: files=N OK=N ... <id>=N\n", the same in every locale.
  std::string text() const;
  // The object {"summary": {..., "formats": {...}}}.
  void json(JsonLine& j) const;
};
