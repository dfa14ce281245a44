/*
 * Gives each Format its text id and lists every id once. format_id folds JFIF, JFXX and other JPEG
 * into "jpeg" and returns an empty view for Format::None; format_ids serves the fixed IDS array,
 * whose order is the order the summary lists them in.
 */
#include "core/format_id.h"

namespace {

// Seventeen ids, one for each distinct string format_id returns; a new format needs its id here as
// well as in the switch.
constexpr std::string_view IDS[] = {"png",  "mng",  "tiff", "bigtiff", "jpeg", "exif",
                                    "bmp",  "gif",  "pict", "pcx",     "mag",  "xcf",
                                    "heif", "avif", "webp", "jxl",     "raw"};

}  // namespace

std::string_view format_id(Format format) {
  switch (format) {
    case Format::None: return {};
    case Format::Png: return "png";
    case Format::Mng: return "mng";
    case Format::Tiff: return "tiff";
    case Format::BigTiff: return "bigtiff";
    case Format::Jfif:
    case Format::Jfxx:
    case Format::Jpeg: return "jpeg";
    case Format::Exif: return "exif";
    case Format::Bmp: return "bmp";
    case Format::Gif: return "gif";
    case Format::Pict: return "pict";
    case Format::Pcx: return "pcx";
    case Format::Mag: return "mag";
    case Format::Xcf: return "xcf";
    case Format::Heif: return "heif";
    case Format::Avif: return "avif";
    case Format::Webp: return "webp";
    case Format::Jxl: return "jxl";
    case Format::Raw: return "raw";
  }
  // Reached only for a value outside the enumerators; it gives the same empty id as None.
  return {};
}

std::span<const std::string_view> format_ids() { return IDS; }
