// The record of the file under work, and the facts a format reader finds.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace format_code {
inline constexpr int PNG = 0x100;
inline constexpr int MNG = 0x200;
inline constexpr int TIFF = 0x300;
inline constexpr int JFIF = 0x401;
inline constexpr int JFXX = 0x402;
inline constexpr int EXIF = 0x600;
inline constexpr int BMP = 0x700;
inline constexpr int GIF = 0x800;
inline constexpr int PICT = 0x900;
inline constexpr int PCX = 0xB00;
inline constexpr int MAG = 0xD00;
inline constexpr int XCF = 0xE00;
}  // namespace format_code

// What a reader found in a file's bytes.
struct PictureFacts {
  int format = 0;
  int status = 0;  // 1 sound ("OK"), 0 damaged ("BAD")
  int64_t width = 0;
  int64_t height = 0;
  bool has_date = false;  // an Exif date text, as the picture holds it
  std::string date;
};

struct FileEntry {
  std::string name;  // file part of the argument; opened in the current directory
  int format = 0;
  int status = 0;
  std::string base_name;
  std::string extension;
  // Signed 32-bit values from most readers; XCF canvas sizes are unsigned
  // 32-bit values and are held as they are.
  int64_t width = 0;
  int64_t height = 0;
  std::tm modified{};
  int64_t size = 0;
  bool writable = true;  // the owner may write it (status read when it was opened)
  // The time the picture was taken (Exif), when it is used for the name;
  // with date source 2 it becomes the file's time once renamed.
  bool has_taken_time = false;
  std::time_t taken_time = 0;
};

// Splits a file name into base name (up to the last ".") and extension.
void split_name(const std::string& name, std::string* base, std::string* extension);
