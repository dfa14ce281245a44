#include "formats/exif_date.h"

void take_exif_date(ProbeContext& ctx, const std::string* date) {
  if (date == nullptr || (!date->empty() && (*date)[0] == ' ')) return;
  std::string_view text(date->c_str());  // up to a zero byte
  ctx.facts.has_date = true;
  ctx.facts.date = text;
  ctx.report("ExifDate: ");
  ctx.report_bytes(text);
  ctx.report("\t");
}
