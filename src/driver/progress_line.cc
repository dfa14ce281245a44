/*
 * Builds the status line's text and decides when to draw it. progress_text sets the counts first,
 * then fits the directory into the bytes left over. ProgressLine reads its clock once at
 * construction. update() draws only after more than a second has passed, and after that at most
 * once per tenth of a second; each drawing replaces the last through the console's status line.
 * finish() clears the line.
 */
#include "driver/progress_line.h"

#include <chrono>

#include "core/messages.h"

namespace {

// A second before the first line, a tenth of one between lines.
constexpr int64_t FIRST_DELAY_MS = 1000;
constexpr int64_t REDRAW_MS = 100;

// The default clock is the steady clock in milliseconds, which never goes back when the system
// time is changed.
int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Report progress_text(Language language, uint64_t done, std::optional<uint64_t> total,
                     std::string_view directory, platform::Encoding encoding, size_t width) {
  const std::string done_text = std::to_string(done);
  const std::string total_text = total ? std::to_string(*total) : std::string();
  Report line = messages::marked(
      language, total ? MessageId::ProgressFilesOfTotal : MessageId::ProgressFiles,
      {{"{done}", done_text, PieceKind::Text}, {"{total}", total_text, PieceKind::Text}});
  // An empty directory means the start directory, so it is shown as ".".
  if (directory.empty()) directory = ".";
  const size_t used = line.joined().size();
  // This is the room left for the directory, in bytes. It is 0 when the counts alone fill the
  // width. For example, "1 files  " is 9 bytes, so a width of 20 leaves 11.
  size_t room = width > used ? width - used : 0;
  // With a room of 11, a 12-byte path keeps at most 8 bytes, ending on a character boundary, then
  // "...". With a room of 3 or less, only "..." is added.
  if (directory.size() > room) {
    // The head of the path, then "..." in place of the rest.
    size_t keep = room > 3 ? platform::cut_length(directory, room - 3, encoding) : 0;
    line.bytes(directory.substr(0, keep)).text("...");
    return line;
  }
  line.bytes(directory);
  return line;
}

ProgressLine::ProgressLine(Console& console, bool shown, platform::Encoding encoding, Clock clock)
    : console_(console),
      shown_(shown),
      encoding_(encoding),
      clock_(clock ? std::move(clock) : Clock(steady_ms)) {
  // The start is only read when the line may be shown.
  if (shown_) start_ = clock_();
}

void ProgressLine::update(uint64_t done, std::optional<uint64_t> total,
                          std::string_view directory) {
  if (!shown_) return;
  int64_t now = clock_();
  // The wait is strictly more than a second: at exactly 1000 ms nothing is drawn.
  if (now - start_ <= FIRST_DELAY_MS) return;
  // drawn_at_ is empty until the first drawing, so the first drawing is never held back by the
  // tenth of a second.
  if (drawn_at_ && now - *drawn_at_ < REDRAW_MS) return;
  drawn_at_ = now;
  console_.status(progress_text(console_.language(), done, total, directory, encoding_));
}

void ProgressLine::finish() {
  // A line that is not shown was never drawn, so there is nothing to clear.
  if (shown_) console_.clear_status();
}
