/*
 * Chooses the program's text language from a POSIX locale and its codeset, or from a Windows
 * LANGID and code page.
 */
#include "platform/language.h"

namespace platform {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "UTF-8", "utf8", "Utf-8": letter case and the dash do not count.
bool is_utf8(std::string_view codeset) {
  std::string_view want = "utf8";
  size_t matched = 0;
  for (char c : codeset) {
    if (c == '-') continue;
    // A fifth letter, such as the second 8 of "UTF-88", fails here. A codeset shorter than four
    // letters fails at the return below.
    if (matched == want.size() || lower(c) != want[matched]) return false;
    ++matched;
  }
  return matched == want.size();
}

}  // namespace

Language language_of_locale(std::string_view locale, std::string_view codeset) {
  // language[_territory][.codeset][@modifier]
  std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  // Only the whole two-letter language "ja" counts, so "jam_JM.UTF-8" goes on to the codeset test.
  if (language.size() == 2 && lower(language[0]) == 'j' && lower(language[1]) == 'a')
    return Language::Japanese;
  return is_utf8(codeset) ? Language::English : Language::Japanese;
}

Language language_of_windows(unsigned ui_language, unsigned code_page) {
  constexpr unsigned JAPANESE = 0x11;  // the primary language of a LANGID
  // The mask keeps the primary language, so 0x0811 & 0x3FF is 0x11 as well.
  return (ui_language & 0x3FF) == JAPANESE && code_page == 932 ? Language::Japanese
                                                               : Language::English;
}

}  // namespace platform
