/*
 * Expands a name template into a new file name. expand_template makes a NameBuilder capped at the
 * limit and hands it to expand_into. expand_into walks the template, copies plain characters and
 * turns each "%" pair into text through the directive that find_directive returns. Time directives
 * read entry.modified through field_value, and numbers are zero-filled. A directive that lists
 * other directives is expanded recursively into the same builder, so one cap covers the whole
 * result.
 */
#include "rename/template_expand.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// The new name as it grows; never longer than its limit.
class NameBuilder {
 public:
  explicit NameBuilder(size_t limit) : limit_(limit) {}
  bool full() const { return text_.size() >= limit_; }
  // Takes only what still fits. No add ever lets text_ grow past limit_, so the subtraction never
  // wraps. For example, with limit 255 and 253 bytes held, "0000007" adds only "00".
  void add(std::string_view s) { text_.append(s.substr(0, limit_ - text_.size())); }
  void add(char c) {
    if (!full()) text_ += c;
  }
  // A decimal number, zero-filled to at least `width` digits.
  void add_number(long long value, int width) {
    width = std::clamp(width, 0, 9);  // widths are one digit; this bounds the buffer
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    add(std::string_view(buf));
  }
  std::string take() { return std::move(text_); }

 private:
  size_t limit_;
  std::string text_;
};

// The value of a time field, as the directives show it.
long long field_value(TimeField field, const std::tm& t) {
  switch (field) {
    case TimeField::None: break;
    case TimeField::Year: return t.tm_year + 1900LL;
    case TimeField::YearOfCentury: return t.tm_year % 100;
    case TimeField::Month: return t.tm_mon + 1LL;
    case TimeField::Day: return t.tm_mday;
    case TimeField::Hour: return t.tm_hour;
    // Hours 0 and 12 both show as 12: hour 0 gives 12, hour 13 gives 1.
    case TimeField::Hour12: return t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    case TimeField::Minute: return t.tm_min;
    case TimeField::Second: return t.tm_sec;
    case TimeField::DayOfYear: return t.tm_yday + 1LL;
    case TimeField::Weekday: return t.tm_wday;
    // Days before the year's first Sunday are week 0. For Tuesday 5 March 2002 (yday 63, wday 2)
    // this gives (63+7-2)/7 = 9.
    case TimeField::WeekFromSunday: return (t.tm_yday + 7LL - t.tm_wday) / 7;
    case TimeField::WeekFromMonday: {
      // Sunday becomes 6, so weeks begin on Monday. The same Tuesday gives (63+7-1)/7 = 9.
      long long monday_based = t.tm_wday == 0 ? 6 : t.tm_wday - 1LL;
      return (t.tm_yday + 7LL - monday_based) / 7;
    }
    case TimeField::HalfOfDay: return t.tm_hour < 12 ? 0 : 1;
  }
  return 0;
}

void expand_into(NameBuilder& out, std::string_view templ, const FileEntry& entry, int counter) {
  for (size_t i = 0; i < templ.size() && !out.full(); ++i) {
    char c = templ[i];
    if (c != '%') {
      out.add(c);
      continue;
    }
    if (i + 1 == templ.size()) {  // a "%" that ends the template stands for itself
      out.add('%');
      break;
    }
    char letter = templ[++i];
    const Directive* d = find_directive(letter);
    // A letter with no directive falls back to Letter, so "%E" gives "E".
    switch (d ? d->gives : Gives::Letter) {
      case Gives::BaseName: out.add(entry.base_name); break;
      case Gives::Extension: out.add(entry.extension); break;
      case Gives::Number: out.add_number(field_value(d->field, entry.modified), d->width); break;
      case Gives::Word: {
        long long index = field_value(d->field, entry.modified) - d->low;
        // A field value outside the word list adds nothing.
        if (index >= 0 && static_cast<size_t>(index) < d->words.size()) out.add(d->words[index]);
        break;
      }
      case Gives::Size:
        out.add_number(entry.width, 0);
        // The directive's own letter goes between width and height, so "%x" gives "640x480" and
        // "%X" gives "640X480".
        out.add(letter);
        out.add_number(entry.height, 0);
        break;
      case Gives::Counter: out.add_number(counter, d->width); break;
      case Gives::CounterOfDigits:
        // The digit is used up whatever follows it.
        if (i + 1 < templ.size() && templ[i + 1] == 'n') {
          ++i;
          // The digit is the fill width, so "%3n" with counter 12 gives "012".
          out.add_number(counter, letter - '0');
        }
        break;
      // Expands into the same builder, so the listed directives share the remaining room.
      case Gives::Directives: expand_into(out, d->directives, entry, counter); break;
      case Gives::PercentAndLetter:
        out.add('%');
        out.add(letter);
        break;
      case Gives::Letter: out.add(letter); break;  // "%%" gives "%", "%E" gives "E"
      case Gives::Nothing: break;
    }
  }
}

}  // namespace

std::string expand_template(std::string_view templ, const FileEntry& entry, int counter,
                            size_t limit) {
  NameBuilder out(limit);
  expand_into(out, templ, entry, counter);
  return out.take();
}
