/*
 * Turns the program's Shift-JIS text back into UTF-8. Each double-byte character is looked up in
 * SJIS_CHARACTERS by binary search; single bytes, and pairs the table lacks, are copied as they
 * are.
 */
#include "core/sjis_text.h"

#include <algorithm>

namespace {

void append_utf8(std::string* out, uint32_t code_point) {
  // Three bytes at most, because every code point in the table is below 0x10000.
  if (code_point < 0x80) {
    *out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    *out += static_cast<char>(0xC0 | (code_point >> 6));
    *out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code_point >> 12));
    *out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

bool is_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

void append_sjis_as_utf8(std::string_view sjis, std::string* out) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(sjis[i]);
    // A lead byte that is the last byte has no partner and is copied alone.
    if (!is_lead(c) || i + 1 == sjis.size()) {
      *out += static_cast<char>(c);
      continue;
    }
    uint16_t code = static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(sjis[i + 1]));
    // lower_bound needs the table sorted by its Shift-JIS value.
    auto it = std::lower_bound(std::begin(SJIS_CHARACTERS), std::end(SJIS_CHARACTERS), code,
                               [](const SjisCharacter& e, uint16_t v) { return e.sjis < v; });
    if (it != std::end(SJIS_CHARACTERS) && it->sjis == code)
      append_utf8(out, it->code_point);
    else
      out->append(sjis.substr(i, 2));
    ++i;
  }
}

std::string sjis_to_utf8(std::string_view sjis) {
  std::string out;
  // Each two-byte character becomes three UTF-8 bytes, hence the extra half.
  out.reserve(sjis.size() * 3 / 2);
  append_sjis_as_utf8(sjis, &out);
  return out;
}
