/*
 * Builds a Report's bytes together with the list of where each piece ends. add and the formatting
 * paths append to data_, then added turns the new bytes into a piece, merging it into the last
 * piece when both are of one kind. vtextf scans the whole format first. When every conversion is
 * one it writes itself, it formats straight into data_; otherwise the whole format goes to
 * vsnprintf and the result is added as text. piece reads a piece back, starting where the piece
 * before it ends.
 */
#include "core/report.h"

#include <cstdarg>
#include <cstdio>
#include <string>

Report& Report::add(PieceKind kind, std::string_view s) {
  data_.append(s);
  return added(kind, data_.size() - s.size());
}

Report& Report::added(PieceKind kind, size_t begin) {
  // An append of nothing makes no piece, so an empty text never splits two pieces of one kind.
  if (data_.size() == begin) return *this;
  if (!ends_.empty() && ends_.back().kind == kind)
    ends_.back().end = data_.size();
  else
    ends_.push_back(End{kind, data_.size()});
  return *this;
}

Report& Report::textf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vtextf(format, ap);
  va_end(ap);
  return *this;
}

namespace {

// One conversion of a format that vtextf writes itself: %d, %u and %x of
// int, long or long long, with a width and zero padding, and %s.
struct Conversion {
  bool zero = false;
  int width = 0;
  int longs = 0;  // 0, 1 (l) or 2 (ll)
  char type = 0;
};

// Reads the conversion after a '%' at format[*at]; false for anything that
// is left to vsnprintf (flags other than 0, precision, other types).
bool parse_conversion(const char* format, size_t* at, Conversion* c) {
  size_t i = *at;
  if (format[i] == '0') {
    c->zero = true;
    ++i;
  }
  while (format[i] >= '0' && format[i] <= '9') c->width = c->width * 10 + (format[i++] - '0');
  while (format[i] == 'l' && c->longs < 2) {
    ++c->longs;
    ++i;
  }
  c->type = format[i];
  bool simple = c->type == 'd' || c->type == 'u' || c->type == 'x' ||
                (c->type == 's' && c->width == 0 && c->longs == 0 && !c->zero) ||
                (c->type == '%' && c->width == 0 && c->longs == 0 && !c->zero);
  *at = i + 1;
  // Widths of 64 or more go to vsnprintf too. So do a '-' flag, a precision, and a format ending
  // in '%', whose type is then '\0'.
  return simple && c->width < 64;
}

bool only_simple_conversions(const char* format) {
  for (size_t i = 0; format[i] != '\0'; ++i) {
    if (format[i] != '%') continue;
    ++i;
    Conversion c;
    if (!parse_conversion(format, &i, &c)) return false;
    // parse_conversion leaves i just past the type; stepping back one makes the loop's ++i land
    // there.
    --i;
  }
  return true;
}

// An integer as printf writes it: the sign, then zeros or spaces up to the
// width.
void append_integer(std::string* out, const Conversion& c, bool negative, unsigned long long v) {
  // Twenty decimal digits hold any unsigned long long, and sixteen hex digits do. Digits come out
  // lowest first and are written back in reverse.
  char digits[24];
  size_t n = 0;
  unsigned base = c.type == 'x' ? 16 : 10;
  do {
    digits[n++] = "0123456789abcdef"[v % base];
    v /= base;
  } while (v != 0);
  size_t length = n + (negative ? 1 : 0);
  size_t pad = static_cast<size_t>(c.width) > length ? static_cast<size_t>(c.width) - length : 0;
  if (!c.zero) out->append(pad, ' ');
  if (negative) *out += '-';
  // Zeros go after the sign and spaces before it: %04d of -7 gives "-007", and %5d gives "   -7".
  if (c.zero) out->append(pad, '0');
  while (n > 0) *out += digits[--n];
}

}  // namespace

Report& Report::vtextf(const char* format, va_list args) {
  if (!only_simple_conversions(format)) return vtextf_by_printf(format, args);
  // Written straight into the report's bytes.
  std::string& out = data_;
  size_t begin = out.size();
  for (size_t i = 0; format[i] != '\0';) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    ++i;
    Conversion c;
    parse_conversion(format, &i, &c);
    switch (c.type) {
      case '%': out += '%'; break;
      case 's': {
        const char* str = va_arg(args, const char*);
        out += str != nullptr ? str : "(null)";
        break;
      }
      case 'd': {
        long long v = c.longs == 2   ? va_arg(args, long long)
                      : c.longs == 1 ? va_arg(args, long)
                                     : va_arg(args, int);
        // Negating in unsigned arithmetic keeps the least value in range: INT_MIN gives a
        // magnitude of 2147483648, and the sign comes from negative.
        unsigned long long magnitude =
            v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        append_integer(&out, c, v < 0, magnitude);
        break;
      }
      default: {  // u, x
        unsigned long long v = c.longs == 2   ? va_arg(args, unsigned long long)
                               : c.longs == 1 ? va_arg(args, unsigned long)
                                              : va_arg(args, unsigned);
        append_integer(&out, c, false, v);
        break;
      }
    }
  }
  return added(PieceKind::Text, begin);
}

Report& Report::vtextf_by_printf(const char* format, va_list args) {
  char buf[256];
  va_list again;
  va_copy(again, args);
  // The first vsnprintf uses up args, hence the copy for a second pass. n is the full length even
  // when buf was too small; a negative n appends nothing.
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  if (n >= 0 && static_cast<size_t>(n) < sizeof buf) {
    text(std::string_view(buf, static_cast<size_t>(n)));
  } else if (n >= 0) {
    // One more byte for the terminator that vsnprintf writes; it is trimmed off after.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    big.resize(static_cast<size_t>(n));
    text(big);
  }
  va_end(again);
  return *this;
}

ReportPiece Report::piece(size_t i) const {
  // i must be below piece_count(); piece 0 starts at byte 0.
  size_t begin = i == 0 ? 0 : ends_[i - 1].end;
  return ReportPiece{ends_[i].kind, std::string_view(data_).substr(begin, ends_[i].end - begin)};
}
