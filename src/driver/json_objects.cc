#include "driver/json_objects.h"

#include <cstdio>

#include "core/fault.h"
#include "core/format_id.h"
#include "core/sjis_text.h"
#include "rename/picture_date.h"

namespace {

// The label of a report line "<name>:\t<label>\t<items...>", as UTF-8.
std::string label_of(const Report& report) {
  for (size_t i = 0; i < report.piece_count(); ++i) {
    ReportPiece p = report.piece(i);
    if (p.kind != PieceKind::Text) continue;
    std::string_view text = p.data;
    if (text.substr(0, 2) != ":\t") return {};
    text.remove_prefix(2);
    return sjis_to_utf8(text.substr(0, text.find('\t')));
  }
  return {};
}

std::string_view date_source_id(DateOrigin origin) {
  switch (origin) {
    case DateOrigin::Original: return "exif-original";
    case DateOrigin::Digitized: return "exif-digitized";
    case DateOrigin::Modified: return "exif-modified";
    case DateOrigin::None: break;
  }
  return "file-time";
}

}  // namespace

void info_object(JsonLine& j, std::string_view path, const FileEntry& entry,
                 const PictureFacts& facts, const Report& report, DateSource source) {
  j.bytes("path", path).text("format", format_id(entry.format)).text("label", label_of(report));
  if (entry.width == 0 && entry.height == 0)
    j.null("width").null("height");
  else
    j.number("width", entry.width).number("height", entry.height);
  j.text("verdict", entry.status == Verdict::Ok ? "OK" : "BAD");
  if (entry.status == Verdict::Bad && facts.fault != Fault::None) {
    j.begin_object("fault")
        .text("reason", fault_id(facts.fault))
        .number("offset", static_cast<int64_t>(facts.fault_offset))
        .end_object();
  }
  FileEntry dated = entry;
  bool from_picture = use_picture_date(dated, facts, source);
  const std::tm& t = dated.modified;
  char date[64];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  j.text("date", date)
      .text("date_source", date_source_id(from_picture ? facts.date_origin : DateOrigin::None));
}

void not_picture_object(JsonLine& j, std::string_view path) {
  j.bytes("path", path).null("format").null("verdict");
}

void error_object(JsonLine& j, std::string_view path, std::string_view error) {
  j.bytes("path", path).bytes("error", error);
}
