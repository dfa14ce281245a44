#include "platform/language.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LanguageOfLocale, JapaneseLocalesAndTheCRuleKeepJapaneseOthersInUtf8GetEnglish) {
  constexpr Language J = Language::Japanese, E = Language::English;
  struct Case {
    const char* locale;
    const char* codeset;  // as the system gives it; "" for a locale it does not know
    Language want;
  } cases[] = {
      // No locale, C and POSIX.
      {"", "", J},
      {"C", "ANSI_X3.4-1968", J},
      {"POSIX", "ANSI_X3.4-1968", J},
      // Japanese in any encoding, known to the system or not.
      {"ja", "EUC-JP", J},
      {"ja_JP", "EUC-JP", J},
      {"ja_JP.UTF-8", "UTF-8", J},
      {"ja_JP.utf8", "UTF-8", J},
      {"ja_JP.SJIS", "SHIFT_JIS", J},
      {"ja_JP.eucJP@modifier", "EUC-JP", J},
      {"ja_JP.UTF-8", "", J},
      // Any other UTF-8 locale, C.UTF-8 included.
      {"C.UTF-8", "UTF-8", E},
      {"C.utf8", "UTF-8", E},
      {"en_US.UTF-8", "UTF-8", E},
      {"de_DE.utf8@euro", "UTF-8", E},
      {"jam_JM.UTF-8", "UTF-8", E},  // Jamaican, not Japanese
      // Another codeset with a language that is not Japanese: the C rule.
      {"en_US", "ISO-8859-1", J},
      {"ru_RU.KOI8-R", "KOI8-R", J},
      // A locale the system does not know, or a broken one: the C rule.
      {"en_US.UTF-8", "", J},
      {"xx_YY.UTF-8", "", J},
      {"garbage", "", J},
      {"_.@", "", J},
      {"en_US.UTF-8", "UTF-88", J},
  };
  for (const Case& c : cases)
    EXPECT_EQ(language_of_locale(c.locale, c.codeset), c.want) << c.locale << " " << c.codeset;
}

TEST(LanguageOfWindows, JapaneseOnlyWithAJapaneseInterfaceAndCodePage932) {
  struct Case {
    unsigned ui_language, code_page;
    Language want;
  } cases[] = {
      {0x0411, 932, Language::Japanese},   // ja-JP
      {0x0411, 65001, Language::English},  // Japanese interface, UTF-8 code page
      {0x0411, 1252, Language::English},
      {0x0409, 932, Language::English},  // en-US on code page 932
      {0x0409, 1252, Language::English},
      {0x0407, 1252, Language::English},  // de-DE
      {0x0811, 932, Language::Japanese},  // another sublanguage of Japanese
  };
  for (const Case& c : cases)
    EXPECT_EQ(language_of_windows(c.ui_language, c.code_page), c.want)
        << std::hex << c.ui_language << " " << std::dec << c.code_page;
}

}  // namespace
}  // namespace platform
