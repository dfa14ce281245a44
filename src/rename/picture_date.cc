#include "rename/picture_date.h"

namespace {

// The earliest year that the calendar time of the platform is sure to hold
// on every system the program runs on.
constexpr int FIRST_YEAR = 1970;

// The digits at `start`, up to a non-digit or the separator at `end`.
int date_field(const std::string& text, size_t start, size_t end) {
  int value = 0;
  for (size_t i = start; i < end && i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::tm parse_exif_date(const std::string& text) {
  std::tm t{};
  t.tm_year = date_field(text, 0, 4) - 1900;
  t.tm_mon = date_field(text, 5, 7) - 1;
  t.tm_mday = date_field(text, 8, 10);
  t.tm_hour = date_field(text, 11, 13);
  t.tm_min = date_field(text, 14, 16);
  t.tm_sec = date_field(text, 17, 19);
  t.tm_wday = 0;
  t.tm_yday = 0;
  t.tm_isdst = -1;  // summer time as the calendar of the place says
  return t;
}

bool use_picture_date(FileEntry& entry, const PictureFacts& facts, DateSource source) {
  if (!facts.has_date || source == DateSource::FileTime) return false;
  const std::string& date = facts.date;
  if (!date.empty() && date[0] == '0') return false;  // an unset date, such as all zeros

  std::tm taken = parse_exif_date(date);
  if (taken.tm_year + 1900 < FIRST_YEAR) return false;
  std::time_t when = platform::from_local(taken);
  std::tm local{};
  if (when == static_cast<std::time_t>(-1) || !platform::to_local(when, &local)) return false;
  entry.modified = local;
  if (source == DateSource::ExifForNameAndTime) {
    // The DOS date and time format keeps even seconds only.
    entry.has_taken_time = true;
    entry.taken_time = when - local.tm_sec % 2;
  }
  return true;
}

platform::Result set_file_time(platform::Directory& dir, const std::string& name,
                               std::time_t when) {
  platform::FileStatus st = dir.status(name);
  return set_file_time(dir, name, when, st.exists && !st.writable);
}

platform::Result set_file_time(platform::Directory& dir, const std::string& name, std::time_t when,
                               bool read_only) {
  platform::Result first;
  if (read_only) first = dir.set_writable(name, true);
  platform::Result r = dir.set_modified_time(name, when);
  if (first.ok()) first = r;
  if (read_only) {
    r = dir.set_writable(name, false);
    if (first.ok()) first = r;
  }
  return first;
}
