/*
 * Fills a caller's JsonLine with one file's facts: a read picture, a file that is no picture, a
 * file that could not be read, or what a job did with a file. Each function only adds keys to the
 * object. info_object works on a copy of the entry, so finding the dated time leaves the caller's
 * entry unchanged.
 */
#include "driver/json_objects.h"

#include <cstdio>

#include "core/fault.h"
#include "core/format_id.h"
#include "core/sjis_text.h"
#include "rename/picture_date.h"

namespace {

// DateOrigin::None, and any value the switch does not return for, gives "file-time".
std::string_view date_source_id(DateOrigin origin) {
  switch (origin) {
    case DateOrigin::Original: return "exif-original";
    case DateOrigin::Digitized: return "exif-digitized";
    case DateOrigin::Modified: return "exif-modified";
    case DateOrigin::None: break;
  }
  return "file-time";
}

// A zero width or height is written as JSON null rather than 0.
void dimension(JsonLine& j, std::string_view key, uint32_t value) {
  if (value == 0)
    j.null(key);
  else
    j.number(key, value);
}

}  // namespace

void info_object(JsonLine& j, std::string_view path, const FileEntry& entry,
                 const PictureFacts& facts, DateSource source) {
  j.bytes("path", path).text("format", format_id(entry.format)).bytes("label", facts.label);
  dimension(j, "width", entry.width);
  dimension(j, "height", entry.height);
  j.text("verdict", entry.status == Verdict::Ok ? "OK" : "BAD");
  // The fault object is added only for a Bad verdict with a known fault.
  if (entry.status == Verdict::Bad && facts.fault != Fault::None) {
    j.begin_object("fault")
        .text("reason", fault_id(facts.fault))
        .number("offset", static_cast<int64_t>(facts.fault_offset))
        .end_object();
  }
  FileEntry dated = entry;
  // The result decides whether date_source names facts.date_origin or "file-time".
  bool from_picture = use_picture_date(dated, facts, source);
  const std::tm& t = dated.modified;
  char date[64];
  // tm_year counts from 1900 and tm_mon from 0.
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  j.text("date", date)
      .text("date_source", date_source_id(from_picture ? facts.date_origin : DateOrigin::None));
  for (const PictureFacts::Item& item : facts.items) j.bytes(item.name, item.value);
}

void not_picture_object(JsonLine& j, std::string_view path) {
  j.bytes("path", path).null("format").null("verdict");
}

void error_object(JsonLine& j, std::string_view path, std::string_view error) {
  j.bytes("path", path).bytes("error", error);
}

void action_object(JsonLine& j, std::string_view path, std::string_view new_path,
                   std::string_view action, std::string_view reason, const Report& message) {
  j.bytes("path", path);
  if (!new_path.empty()) j.bytes("new_path", new_path);
  j.text("action", action);
  // With no reason, neither "reason" nor "message" is written.
  if (reason.empty()) return;
  j.text("reason", reason);
  j.message("message", message);
}

std::string sibling_path(std::string_view path, std::string_view name, std::string_view new_name) {
  std::string out;
  // Path "sub/a.png", name "a.png" and new_name "P000001.png" give "sub/P000001.png". A path that
  // does not end with name gives new_name alone.
  if (path.ends_with(name)) out = path.substr(0, path.size() - name.size());
  out.append(new_name);
  return out;
}
