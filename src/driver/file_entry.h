// The record of the file under work, and the dispatch to the format readers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "driver/run_options.h"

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

struct FileEntry {
  std::string name;  // file part of the argument; opened in the current directory
  int format = 0;
  int status = 0;  // 1 sound ("OK"), 0 damaged ("BAD")
  std::string base_name;
  std::string extension;
  // Signed 32-bit values from most readers; XCF canvas sizes are unsigned
  // 32-bit values and are held as they are.
  int64_t width = 0;
  int64_t height = 0;
  std::tm modified{};
  int64_t size = 0;
};

// Fills the file-system fields of `entry` (whose name is set) and identifies
// the file. True when it is a regular file that a reader recognised.
bool fill_file_entry(FileEntry& entry, const RunOptions& options, std::FILE* report);

// Offers the file to the format readers in order. True when one took it.
bool identify_file(FileEntry& entry, const RunOptions& options, std::FILE* report);

// Offers bytes already read (the whole file) to the format readers.
class Input;
bool identify_data(FileEntry& entry, const RunOptions& options, const Input& whole,
                   std::FILE* report);

// Splits a file name into base name (up to the last ".") and extension.
void split_name(const std::string& name, std::string* base, std::string* extension);
