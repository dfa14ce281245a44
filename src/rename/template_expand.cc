#include "rename/template_expand.h"

#include <cinttypes>
#include <cstdio>

namespace {

// The new name as it grows; never longer than its limit.
class NameBuilder {
 public:
  explicit NameBuilder(size_t limit) : limit_(limit) {}
  bool full() const { return text_.size() >= limit_; }
  void add(std::string_view s) { text_.append(s.substr(0, limit_ - text_.size())); }
  void add(char c) {
    if (!full()) text_ += c;
  }
  // A decimal number, zero-filled to at least `width` digits.
  void add_number(long long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    add(std::string_view(buf));
  }
  std::string take() { return std::move(text_); }

 private:
  size_t limit_;
  std::string text_;
};

const char* table_entry(const char* const* table, int size, int index) {
  return index >= 0 && index < size ? table[index] : "";
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void expand_into(NameBuilder& out, std::string_view templ, const FileEntry& entry, int counter) {
  const std::tm& t = entry.modified;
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
    char directive = templ[++i];
    switch (directive) {
      case 'b': out.add(entry.base_name); break;
      case 'e': out.add(entry.extension); break;
      case 'D': expand_into(out, "%Y%m%d", entry, counter); break;
      case 'Y': out.add_number(t.tm_year + 1900LL, 4); break;
      case 'y': out.add_number(t.tm_year % 100, 2); break;
      case 'm': out.add_number(t.tm_mon + 1LL, 2); break;
      case 'd': out.add_number(t.tm_mday, 2); break;
      case 'H': out.add_number(t.tm_hour, 2); break;
      case 'h': out.add_number(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, 2); break;
      case 'M': out.add_number(t.tm_min, 2); break;
      case 'S': out.add_number(t.tm_sec, 2); break;
      case 'p': out.add(t.tm_hour < 12 ? "AM" : "PM"); break;
      case 'j': out.add_number(t.tm_yday + 1LL, 3); break;
      case 'w': out.add_number(t.tm_wday, 0); break;
      case 'U': out.add_number((t.tm_yday + 7LL - t.tm_wday) / 7, 2); break;
      case 'W': {
        long long monday_based = t.tm_wday == 0 ? 6 : t.tm_wday - 1LL;
        out.add_number((t.tm_yday + 7LL - monday_based) / 7, 2);
        break;
      }
      case 'K': out.add(table_entry(MONTH_NAMES, 12, t.tm_mon)); break;
      case 'k': out.add(table_entry(MONTH_ABBREVIATIONS, 12, t.tm_mon)); break;
      case 'L': out.add(table_entry(WEEKDAY_NAMES, 7, t.tm_wday)); break;
      case 'l': out.add(table_entry(WEEKDAY_ABBREVIATIONS, 7, t.tm_wday)); break;
      case 'x':
      case 'X':
        out.add_number(entry.width, 0);
        out.add(directive);
        out.add_number(entry.height, 0);
        break;
      case 'n': out.add_number(counter, 6); break;
      case 'o': out.add("%o"); break;
      case 'g': out.add("%g"); break;
      case 'A':
      case 'C':
      case 'F':
      case 'Q':
      case 'R':
      case 'T':
      case 'V':
      case 'Z':
      case 'a':
      case 'c':
      case 'f':
      case 'q':
      case 'r':
      case 't':
      case 'v': break;  // reserved: nothing
      default:
        if (is_digit(directive)) {
          // "%3n": the counter zero-filled to that many digits. A digit
          // followed by anything else gives nothing; the digit is used up.
          if (i + 1 < templ.size() && templ[i + 1] == 'n') {
            ++i;
            out.add_number(counter, directive - '0');
          }
        } else {
          out.add(directive);  // "%%" gives "%", "%E" gives "E"
        }
        break;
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
