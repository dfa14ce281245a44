// The language of the program's own texts, chosen once at start from the
// user's locale (POSIX) or user interface language (Windows).
#pragma once

#include <string_view>

namespace platform {

enum class Language {
  // The texts as they have always been: Japanese where the program has
  // spoken Japanese (shown in the locale's encoding, Shift-JIS bytes
  // wherever that is not UTF-8), English where it has spoken English.
  Japanese,
  // English throughout.
  English,
};

// The POSIX rule. `locale` is the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty (empty when none is); `codeset` is the
// character set the system gives for that locale, empty when the system
// does not know the locale. A Japanese locale ("ja", "ja_JP.UTF-8",
// "ja_JP.SJIS", ...) gives Japanese; any other locale whose codeset is
// UTF-8, "C.UTF-8" included, gives English; anything else (C, POSIX, no
// locale, another codeset, a locale the system does not know) Japanese.
Language language_of_locale(std::string_view locale, std::string_view codeset);

// The Windows rule: Japanese when the user interface language
// (`ui_language`, a LANGID) is Japanese and the active code page is 932,
// English otherwise.
Language language_of_windows(unsigned ui_language, unsigned code_page);

}  // namespace platform
