#include "core/report.h"

#include <cstdarg>
#include <cstdio>

Report& Report::add(PieceKind kind, std::string_view s) {
  if (s.empty()) return *this;
  data_.append(s);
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

Report& Report::vtextf(const char* format, va_list args) {
  char buf[256];
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  if (n >= 0 && static_cast<size_t>(n) < sizeof buf) {
    text(std::string_view(buf, static_cast<size_t>(n)));
  } else if (n >= 0) {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    big.resize(static_cast<size_t>(n));
    text(big);
  }
  va_end(again);
  return *this;
}

ReportPiece Report::piece(size_t i) const {
  size_t begin = i == 0 ? 0 : ends_[i - 1].end;
  return ReportPiece{ends_[i].kind, std::string_view(data_).substr(begin, ends_[i].end - begin)};
}
