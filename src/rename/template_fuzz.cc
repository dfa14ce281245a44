// Fuzz target: template expansion and template matching on an arbitrary
// template and name, given as "template\0name" (a few bytes after a second
// zero set the picture's size, date and counter).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/file_entry.h"
#include "rename/template_expand.h"
#include "rename/template_match.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  // The template runs up to the first zero byte, and the name runs from there to the second. With
  // no zero byte, the whole input is the template and the name is empty.
  size_t cut = all.find('\0');
  std::string_view templ = all.substr(0, cut);
  std::string_view rest = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
  size_t cut2 = rest.find('\0');
  std::string name(rest.substr(0, cut2));
  std::string_view extra =
      cut2 == std::string_view::npos ? std::string_view() : rest.substr(cut2 + 1);

  // At most 16 extra bytes are copied; any that are missing stay zero.
  unsigned char bytes[16] = {0};
  if (!extra.empty())
    std::memcpy(bytes, extra.data(), extra.size() < sizeof bytes ? extra.size() : sizeof bytes);
  FileEntry entry;
  entry.name = name;
  split_name(name, &entry.base_name, &entry.extension);
  int32_t width, height;
  // Width and height are raw 32-bit values, so negative sizes also reach the expansion.
  std::memcpy(&width, bytes, 4);
  std::memcpy(&height, bytes + 4, 4);
  entry.width = width;
  entry.height = height;
  // Modulo keeps each date field inside its std::tm range; years start at 70.
  entry.modified.tm_year = bytes[8] + 70;
  entry.modified.tm_mon = bytes[9] % 12;
  entry.modified.tm_mday = bytes[10] % 31 + 1;
  entry.modified.tm_hour = bytes[11] % 24;
  entry.modified.tm_wday = bytes[12] % 7;
  entry.modified.tm_yday = bytes[13] % 366;
  int counter;
  std::memcpy(&counter, bytes + 12, 4);

  std::string made = expand_template(templ, entry, counter);
  // A name over the limit aborts, which the fuzzer reports as a crash.
  if (made.size() > MAX_NAME_LENGTH) std::abort();

  // Each rule is tried on the input name and on the expansion. Results are ignored; only crashes
  // count.
  for (MatchRule rule : {MatchRule::SharedSeparatorFits, MatchRule::Strict, MatchRule::Whole}) {
    match_template(entry.name, templ, rule);
    match_template(made, templ, rule);
  }
  return 0;
}
