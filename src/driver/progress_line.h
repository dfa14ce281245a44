// The progress of a run, shown on a terminal: when standard error is one
// and the run has lasted more than a second, one status line (files done,
// of how many when that is known, and the directory worked now), redrawn
// at most ten times a second and cleared at the end. Nothing is drawn
// anywhere else.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/console.h"
#include "platform/paths.h"

// The status line: "<done> files  <directory>" or "<done> of <total>
// files  <directory>" in `language`, the directory cut (never inside a
// character) so that the line fits in `width` bytes.
Report progress_text(Language language, uint64_t done, std::optional<uint64_t> total,
                     std::string_view directory, platform::Encoding encoding, size_t width = 79);

class ProgressLine {
 public:
  // Milliseconds from any fixed point.
  using Clock = std::function<int64_t()>;

  // `shown`: whether the line may be drawn at all (standard error is a
  // terminal and --no-progress was not given).
  ProgressLine(Console& console, bool shown, platform::Encoding encoding, Clock clock = nullptr);
  ~ProgressLine() { finish(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // The run has come to file number `done` (from 1), in `directory` ("":
  // the start directory).
  void update(uint64_t done, std::optional<uint64_t> total, std::string_view directory);
  // Clears the line.
  void finish();

 private:
  Console& console_;
  bool shown_;
  platform::Encoding encoding_;
  Clock clock_;
  int64_t start_ = 0;
  std::optional<int64_t> drawn_at_;
};
