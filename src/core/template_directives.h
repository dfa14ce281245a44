// The template directives: "%" and one character of a name template. This
// table is the one place that says, for each, what it gives when a name is
// made, what it accepts when a name is matched against the template, and how
// --help and the manual describe it. Expansion (rename/template_expand.cc),
// matching (rename/template_match.cc), the usage text (core/usage.cc) and the
// manual's directive list (man/directive_list.cc) all read it.
//
// A character that has no row stands for itself after a "%" ("%E" gives and
// accepts "E").
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "core/message_table.h"

inline constexpr char DEFAULT_TEMPLATE[] = "%D-%b-img%x.%e";

inline constexpr const char* MONTH_NAMES[12] = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
inline constexpr const char* MONTH_ABBREVIATIONS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr const char* WEEKDAY_NAMES[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
inline constexpr const char* WEEKDAY_ABBREVIATIONS[7] = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
// Matching ignores letter case: "am" and "pm" fit as well.
inline constexpr const char* AM_PM_WORDS[2] = {"AM", "PM"};

// The extensions that "%e" accepts: the groups are tried in this order, and
// the words of a group in theirs, so that "tiff" is tried before "tif".
struct ExtensionGroup {
  std::string_view words[3];  // unused places are empty
};
inline constexpr ExtensionGroup EXTENSION_GROUPS[] = {
    {{"png"}},
    {{"mng"}},
    {{"tiff", "tif"}},
    {{"jpg", "jpeg", "jpe"}},
    {{"bmp"}},
    {{"gif"}},
    {{"pict", "pct", "pic"}},
    {{"pcx"}},
    {{"mag", "mki"}},
    {{"xcf"}},
    // Newer picture and camera RAW formats, each a group of its own.
    {{"heic"}},
    {{"heif"}},
    {{"hif"}},
    {{"avif"}},
    {{"webp"}},
    {{"jxl"}},
    {{"cr2"}},
    {{"cr3"}},
    {{"nef"}},
    {{"nrw"}},
    {{"arw"}},
    {{"dng"}},
    {{"pef"}},
    {{"orf"}},
    {{"rw2"}},
    {{"raf"}},
    {{"srw"}},
};

// The property of the picture's time that a directive shows.
enum class TimeField {
  None,
  Year,            // 2002
  YearOfCentury,   // 0-99
  Month,           // 1-12
  Day,             // 1-31
  Hour,            // 0-23
  Hour12,          // 1-12
  Minute,          // 0-59
  Second,          // 0-61
  DayOfYear,       // 1-366
  Weekday,         // 0-6, Sunday 0
  WeekFromSunday,  // 0-53: week 0 holds the days before the year's first Sunday
  WeekFromMonday,  // 0-53: likewise before the first Monday
  HalfOfDay,       // 0 before noon, 1 after
};

// What a directive gives when a name is made.
enum class Gives {
  BaseName,          // the old base name
  Extension,         // the old extension
  Number,            // `field`, zero-filled to `width` digits
  Word,              // words[field - low]; nothing when that is outside the list
  Size,              // width, the directive's letter, height
  Counter,           // the counter, zero-filled to `width` digits
  CounterOfDigits,   // before "n": the counter, zero-filled to the digit's value, the
                     // "n" used up; before anything else: nothing
  Directives,        // what the template `directives` gives
  PercentAndLetter,  // itself, the "%" and the letter
  Letter,            // the letter alone
  Nothing,
};

// What a directive accepts when a name is matched.
enum class Accepts {
  BaseName,         // the rest of the name token up to what the rest of the template token
                    // gives; captured as the old base name
  Anything,         // as BaseName, but the capture is dropped
  Extension,        // a word of EXTENSION_GROUPS, letter case ignored
  Number,           // exactly `digits` digits, worth low to high
  Word,             // a word of `words`, letter case ignored
  WordOrLetter,     // as Word; when no word fits, the letter itself
  Size,             // 1 to 4 digits, "x" or "X", 1 to 4 digits
  Counter,          // 1 to 32 digits
  CounterOfDigits,  // before "n": as Counter; before anything else: nothing
  Directives,       // what the directives of `directives` accept, one after another
  Letter,           // the letter itself
  Nothing,
};

struct Directive {
  char letter;  // '0' stands for every digit
  Gives gives;
  Accepts accepts;
  TimeField field = TimeField::None;
  int width = 0;                         // Gives::Number and Counter: digits at least
  int digits = 0;                        // Accepts::Number: digits exactly
  long long low = 0;                     // Number: the least value; Word: the first word's
  long long high = 0;                    // Accepts::Number: the greatest value
  std::span<const char* const> words{};  // Word, WordOrLetter
  std::string_view directives{};         // Directives: a template of directives only
  std::optional<MessageId> help{};       // --help's few words; none: not shown
  std::string_view manual{};             // the manual's text (roff); empty: described together
                                         // with the next directive shown
};

// In the order --help and the manual show them; those not shown at the end.
inline constexpr Directive DIRECTIVES[] = {
    {.letter = 'b',
     .gives = Gives::BaseName,
     .accepts = Accepts::BaseName,
     .help = MessageId::DirectiveBaseName,
     .manual = "the old base name: the name up to its last dot (all of it when it has\n"
               "none)"},
    {.letter = 'e',
     .gives = Gives::Extension,
     .accepts = Accepts::Extension,
     .help = MessageId::DirectiveExtension,
     .manual = "the old extension, without the dot and in its letter case"},
    {.letter = 'D',
     .gives = Gives::Directives,
     .accepts = Accepts::Directives,
     .directives = "%Y%m%d",
     .help = MessageId::DirectiveDate,
     .manual = "the date as\n.BR %Y%m%d ,\ne.g.\\& 20020305"},
    {.letter = 'Y',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::Year,
     .width = 4,
     .digits = 4,
     .low = 0,
     .high = 9999,
     .help = MessageId::DirectiveYear4},
    {.letter = 'y',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::YearOfCentury,
     .width = 2,
     .digits = 2,
     .low = 0,
     .high = 99,
     .help = MessageId::DirectiveYear2,
     .manual = "the year, 4 digits (2002) or 2 digits (02)"},
    {.letter = 'm',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::Month,
     .width = 2,
     .digits = 2,
     .low = 1,
     .high = 12,
     .help = MessageId::DirectiveMonth},
    {.letter = 'd',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::Day,
     .width = 2,
     .digits = 2,
     .low = 1,
     .high = 31,
     .help = MessageId::DirectiveDay,
     .manual = "the month 01\\(en12 and the day of the month 01\\(en31"},
    {.letter = 'H',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::Hour,
     .width = 2,
     .digits = 2,
     .low = 0,
     .high = 23,
     .help = MessageId::DirectiveHour24},
    {.letter = 'h',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::Hour12,
     .width = 2,
     .digits = 2,
     .low = 0,
     .high = 12,
     .help = MessageId::DirectiveHour12,
     .manual = "the hour 00\\(en23; the hour 01\\(en12"},
    {.letter = 'M',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::Minute,
     .width = 2,
     .digits = 2,
     .low = 0,
     .high = 59,
     .help = MessageId::DirectiveMinute},
    {.letter = 'S',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::Second,
     .width = 2,
     .digits = 2,
     .low = 0,
     .high = 61,
     .help = MessageId::DirectiveSecond,
     .manual = "the minute and the second"},
    {.letter = 'p',
     .gives = Gives::Word,
     .accepts = Accepts::WordOrLetter,
     .field = TimeField::HalfOfDay,
     .low = 0,
     .words = AM_PM_WORDS,
     .help = MessageId::DirectiveAmPm,
     .manual = "AM or PM"},
    {.letter = 'j',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::DayOfYear,
     .width = 3,
     .digits = 3,
     .low = 1,
     .high = 366,
     .help = MessageId::DirectiveDayOfYear},
    {.letter = 'w',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::Weekday,
     .width = 0,
     .digits = 1,
     .low = 0,
     .high = 6,
     .help = MessageId::DirectiveWeekday,
     .manual = "the day of the year 001\\(en366; the weekday 0\\(en6, Sunday 0"},
    {.letter = 'U',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::WeekFromSunday,
     .width = 2,
     .digits = 2,
     .low = 0,
     .high = 53,
     .help = MessageId::DirectiveWeekSunday},
    {.letter = 'W',
     .gives = Gives::Number,
     .accepts = Accepts::Number,
     .field = TimeField::WeekFromMonday,
     .width = 2,
     .digits = 2,
     .low = 0,
     .high = 53,
     .help = MessageId::DirectiveWeekMonday,
     .manual = "the week of the year 00\\(en53, weeks starting on Sunday or on Monday"},
    {.letter = 'K',
     .gives = Gives::Word,
     .accepts = Accepts::Word,
     .field = TimeField::Month,
     .low = 1,
     .words = MONTH_NAMES,
     .help = MessageId::DirectiveMonthName},
    {.letter = 'k',
     .gives = Gives::Word,
     .accepts = Accepts::Word,
     .field = TimeField::Month,
     .low = 1,
     .words = MONTH_ABBREVIATIONS,
     .help = MessageId::DirectiveMonthAbbreviation,
     .manual = "the month name in English, in full (March) or in 3 letters (Mar)"},
    {.letter = 'L',
     .gives = Gives::Word,
     .accepts = Accepts::Word,
     .field = TimeField::Weekday,
     .low = 0,
     .words = WEEKDAY_NAMES,
     .help = MessageId::DirectiveWeekdayName},
    {.letter = 'l',
     .gives = Gives::Word,
     .accepts = Accepts::Word,
     .field = TimeField::Weekday,
     .low = 0,
     .words = WEEKDAY_ABBREVIATIONS,
     .help = MessageId::DirectiveWeekdayAbbreviation,
     .manual = "the weekday name in English, in full (Tuesday) or in 3 letters (Tue)"},
    {.letter = 'x',
     .gives = Gives::Size,
     .accepts = Accepts::Size,
     .help = MessageId::DirectiveSize},
    {.letter = 'X',
     .gives = Gives::Size,
     .accepts = Accepts::Size,
     .help = MessageId::DirectiveSizeUpper,
     .manual = "the width and height, as 640x480 or 640X480"},
    {.letter = 'n',
     .gives = Gives::Counter,
     .accepts = Accepts::Counter,
     .width = 6,
     .help = MessageId::DirectiveCounter6,
     .manual = "the counter, 6 digits (000042); it goes up by one for each renamed\n"
               "picture of the template in the directory"},
    // --help shows it as "%4n", the manual as "%Nn".
    {.letter = '0',
     .gives = Gives::CounterOfDigits,
     .accepts = Accepts::CounterOfDigits,
     .help = MessageId::DirectiveCounter4,
     .manual = "the counter in at least\n.I N\ndigits, for a digit\n.IR N :\n.B %3n\ngives 042,\n"
               ".B %0n\nand\n.B %1n\ngive 42"},
    {.letter = '%',
     .gives = Gives::Letter,
     .accepts = Accepts::Letter,
     .help = MessageId::DirectivePercent,
     .manual = "a percent sign"},
    // Kept as written for a later pass over the name; a name holding their
    // text fits the template whatever stands there.
    {.letter = 'o', .gives = Gives::PercentAndLetter, .accepts = Accepts::Anything},
    {.letter = 'g', .gives = Gives::PercentAndLetter, .accepts = Accepts::Anything},
    // Gives nothing, yet a name with anything there fits the template.
    {.letter = 'Z', .gives = Gives::Nothing, .accepts = Accepts::Anything},
    // Reserved: nothing, either way.
    {.letter = 'A', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'C', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'F', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'Q', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'R', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'T', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'V', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'a', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'c', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'f', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'q', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'r', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 't', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
    {.letter = 'v', .gives = Gives::Nothing, .accepts = Accepts::Nothing},
};

// The characters that "%" turns into a counter width when "n" follows.
constexpr bool is_width_digit(char c) { return c >= '0' && c <= '9'; }

// The row of the character after a "%": its index in DIRECTIVES, or the
// table's size when the character stands for itself.
constexpr size_t directive_index(char c) {
  const char key = is_width_digit(c) ? '0' : c;
  size_t i = 0;
  while (i < std::size(DIRECTIVES) && DIRECTIVES[i].letter != key) ++i;
  return i;
}

// The row of the character after a "%"; nullptr when it stands for itself.
constexpr const Directive* find_directive(char c) {
  const size_t i = directive_index(c);
  return i < std::size(DIRECTIVES) ? &DIRECTIVES[i] : nullptr;
}

namespace template_directives_checks {
constexpr bool letters_unique() {
  for (size_t i = 0; i < std::size(DIRECTIVES); ++i)
    for (size_t j = i + 1; j < std::size(DIRECTIVES); ++j)
      if (DIRECTIVES[i].letter == DIRECTIVES[j].letter) return false;
  return true;
}
static_assert(letters_unique(), "a directive letter has two rows");

// A Directives row names only directives that take a stretch of the name
// of their own (the matcher takes them one after another).
constexpr bool directive_lists_valid() {
  for (const Directive& d : DIRECTIVES) {
    if (d.gives != Gives::Directives && d.accepts != Accepts::Directives) continue;
    if (d.directives.size() % 2 != 0) return false;
    for (size_t i = 0; i < d.directives.size(); i += 2) {
      const size_t part = directive_index(d.directives[i + 1]);
      if (d.directives[i] != '%' || part == std::size(DIRECTIVES) || !DIRECTIVES[part].help)
        return false;
      switch (DIRECTIVES[part].accepts) {
        case Accepts::Number:
        case Accepts::Word:
        case Accepts::Extension:
        case Accepts::Size:
        case Accepts::Counter: break;
        default: return false;
      }
    }
  }
  return true;
}
static_assert(directive_lists_valid(), "a directive list names a directive it cannot hold");

// --help lays the directives out in columns of 25: 4 for the name, 21 for
// the words.
constexpr bool help_fits() {
  for (const Directive& d : DIRECTIVES) {
    if (!d.help) continue;
    for (Language language : {Language::Japanese, Language::English})
      if (message_text(language, *d.help).size() > 20) return false;
  }
  return true;
}
static_assert(help_fits(), "a directive's help is too long for its column");
}  // namespace template_directives_checks
