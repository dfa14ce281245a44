/*
 * RunCounts keeps one run's tallies and writes them as a text line or as a JSON object. Formats
 * are listed in format_ids() order, and only those seen.
 */
#include "driver/run_counts.h"

#include "core/format_id.h"

void RunCounts::picture(const FileEntry& entry) {
  // Ok counts as OK; every other verdict counts as BAD.
  ++(entry.status == Verdict::Ok ? ok : bad);
  std::string_view id = format_id(entry.format);
  // A format without an id is not counted.
  if (!id.empty()) ++formats[id];
}

std::string RunCounts::text() const {
  std::string s = "summary: files=" + std::to_string(files) + " OK=" + std::to_string(ok) +
                  " BAD=" + std::to_string(bad) + " not_picture=" + std::to_string(not_picture) +
                  " failed=" + std::to_string(failed) + " renamed=" + std::to_string(renamed) +
                  " restored=" + std::to_string(restored) + " listed=" + std::to_string(listed);
  // The order comes from format_ids(), not from the map, and formats never seen are left out.
  for (std::string_view id : format_ids()) {
    auto seen = formats.find(id);
    if (seen == formats.end()) continue;
    s += ' ';
    s += id;
    s += '=';
    s += std::to_string(seen->second);
  }
  s += '\n';
  return s;
}

void RunCounts::json(JsonLine& j) const {
  j.begin_object("summary")
      .number("files", files)
      .number("OK", ok)
      .number("BAD", bad)
      .number("not_picture", not_picture)
      .number("failed", failed)
      .number("renamed", renamed)
      .number("restored", restored)
      .number("listed", listed)
      .begin_object("formats");
  // The JSON object lists its formats in the same order and with the same omissions.
  for (std::string_view id : format_ids()) {
    auto seen = formats.find(id);
    if (seen != formats.end()) j.number(id, seen->second);
  }
  j.end_object().end_object();
}
