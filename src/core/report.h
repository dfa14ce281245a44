// Text on its way to the console, as a sequence of pieces. Each piece is
// either the program's own text (messages, labels, numbers) or bytes taken
// from a file or a file name; the console writer treats the two kinds
// differently, so the difference is kept until the text is written.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/language.h"

enum class PieceKind : uint8_t { Text, Bytes };

struct ReportPiece {
  PieceKind kind;
  std::string_view data;
};

class Report {
 public:
  Report() = default;
  // A report whose own texts are made in `language` (core/message_table.h).
  explicit Report(platform::Language language) : language_(language) {}

  platform::Language language() const { return language_; }

  // The program's own text.
  Report& text(std::string_view s) { return add(PieceKind::Text, s); }
  Report& textf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Integers (%d, %u, %x with a width and zero padding) and strings (%s)
  // are written here; any other conversion goes through vsnprintf.
  Report& vtextf(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  // Bytes from a file or a file name, kept as they are.
  Report& bytes(std::string_view s) { return add(PieceKind::Bytes, s); }
  Report& bytes(const void* data, size_t n) {
    return bytes(std::string_view(static_cast<const char*>(data), n));
  }

  size_t piece_count() const { return ends_.size(); }
  ReportPiece piece(size_t i) const;
  bool empty() const { return data_.empty(); }
  void clear() {
    data_.clear();
    ends_.clear();
  }
  // Every byte, pieces joined (for tests and for files).
  const std::string& joined() const { return data_; }

 private:
  struct End {
    PieceKind kind;
    size_t end;
  };
  Report& add(PieceKind kind, std::string_view s);
  // Makes the bytes appended to data_ from `begin` a piece of `kind`.
  Report& added(PieceKind kind, size_t begin);
  Report& vtextf_by_printf(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

  std::string data_;
  std::vector<End> ends_;  // adjacent pieces of one kind are merged
  platform::Language language_ = platform::Language::Japanese;
};
