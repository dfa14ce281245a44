// zarizo, diziv and zuveve on WebP, JPEG XL and the camera RAW files that
// are not TIFF (RAF, ORF, RW2, CR3): the report lines, the Exif date in
// names, restore and the page.
#include <gtest/gtest.h>

#include "core/version.h"
#include "formats/exif_structure_test_util.h"
#include "html/html_page.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

// Builds a RIFF chunk: the four-letter code, the payload length as little-endian 32 bits, then the
// payload. An odd payload gets one zero byte after it so the next chunk starts at an even offset,
// and that pad is not counted in the stored length.
std::string le_chunk(const std::string& code, const std::string& payload) {
  std::string c = code + le32s(static_cast<uint32_t>(payload.size())) + payload;
  return payload.size() % 2 == 1 ? c + '\0' : c;
}

// Builds a big-endian box whose 32-bit size counts its own 8-byte header, so a 4-byte payload
// gives a size of 12.
std::string be_box(const std::string& type, const std::string& payload) {
  return be32s(static_cast<uint32_t>(8 + payload.size())) + type + payload;
}

// 9x8, extended, with the camera's Exif.
std::string webp_file() {
  std::string chunks =
      le_chunk("VP8X", std::string("\x08\0\0\0\x08\0\0\x07\0\0", 10)) +
      le_chunk("VP8 ", std::string("\x10\x02\x00\x9D\x01\x2A\x09\x00\x08\x00", 10) +
                           std::string(6, '\x11')) +
      le_chunk("EXIF", camera_exif());
  // The RIFF size covers the "WEBP" tag plus all chunks, hence the added 4. Bytes appended after
  // this span lie outside the file as RIFF describes it.
  return "RIFF" + le32s(static_cast<uint32_t>(4 + chunks.size())) + "WEBP" + chunks;
}

// 16x8 (the short size header), in a container with the camera's Exif.
std::string jxl_file() {
  return std::string("\0\0\0\x0CJXL \x0D\x0A\x87\x0A", 12) +
         be_box("ftyp", "jxl " + be32s(0) + "jxl ") + be_box("Exif", be32s(0) + camera_exif()) +
         be_box("jxlc", std::string("\xFF\x0A\x01\x02", 4) + std::string(8, '\x33'));
}

// Full raw size 4352x1444; the Exif in the preview.
std::string raf_file() {
  std::string jpeg = JPEG_SOI_BYTES +
                     jpeg_segment(0xE1, std::string("Exif\0\0", 6) + camera_exif(true)) +
                     jpeg_frame(0xC0, 160, 120) + jpeg_scan("\x11") + JPEG_EOI_BYTES;
  std::string dir = be32s(1) + be16s(0x100) + be16s(4) + be16s(1444) + be16s(4352);
  std::string head =
      "FUJIFILMCCD-RAW 0201FF383501" + std::string(32, '\0') + "0100" + std::string(20, '\0');
  // The header built above is 28 + 32 + 4 + 20 bytes, plus the six 32-bit fields appended next,
  // 108 bytes in all, which is 0x6C. So the preview starts right after the header, and the size
  // directory right after the preview.
  uint32_t jpeg_at = 0x6C, dir_at = jpeg_at + static_cast<uint32_t>(jpeg.size());
  head += be32s(jpeg_at) + be32s(static_cast<uint32_t>(jpeg.size())) + be32s(dir_at) +
          be32s(static_cast<uint32_t>(dir.size())) +
          be32s(dir_at + static_cast<uint32_t>(dir.size())) + be32s(4);
  return head + jpeg + dir + "data";
}

// A TIFF structure under another header, with the camera's date.
std::string tiff_raw_file(const std::string& header, const FillDirectory& ifd0) {
  std::string tiff = exif_structure(
      false,
      [&](TiffBuilder& t) {
        ifd0(t);
        t.add_ascii(0x010F, "Maker").add_ascii(0x0110, "Cam 1");
      },
      [](TiffBuilder& t) {
        t.add(0x9000, 7, 4, "0231");
        t.add_ascii(0x9003, "2024:05:06 07:08:09");
      });
  // The structure's first four bytes give way to the header, which is four bytes long in both
  // callers, so every offset inside the TIFF data stays valid.
  return header + tiff.substr(4);
}

std::string orf_file() {
  return tiff_raw_file("IIRO",
                       [](TiffBuilder& t) { t.add_short(0x100, 4640).add_short(0x101, 3472); });
}

std::string rw2_file() {
  return tiff_raw_file(std::string("IIU\0", 4), [](TiffBuilder& t) {
    // The 3648x2736 expected in kinds() equals 3656 minus 8 by 2742 minus 6. The reported size
    // matches differences of these four values, not any single pair.
    t.add_short(4, 6).add_short(5, 8).add_short(6, 2742).add_short(7, 3656);
  });
}

std::string cr3_file() {
  // Sizes, maker and model go in one TIFF structure and the date in another. Each sits in its own
  // box inside the uuid box under moov.
  std::string cmt1 = exif_structure(false, [](TiffBuilder& t) {
    t.add_short(0x100, 6000).add_short(0x101, 4000);
    t.add_ascii(0x010F, "Maker").add_ascii(0x0110, "Cam 1");
  });
  std::string cmt2 = exif_structure(false, [](TiffBuilder& t) {
    t.add(0x9000, 7, 4, "0231").add_ascii(0x9003, "2024:05:06 07:08:09");
  });
  std::string canon = be_box(
      "uuid", std::string("\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48", 16) +
                  be_box("CMT1", cmt1) + be_box("CMT2", cmt2));
  return be_box("ftyp", "crx " + be32s(1) + "crx isom") + be_box("moov", canon) +
         be_box("mdat", std::string(64, '\x44'));
}

// One test picture: the file name, its bytes, the label zarizo prints, and the size as "WxH",
// which tests copy into new names or split at the 'x'.
struct Kind {
  const char* name;
  std::string bytes;
  const char* label;
  const char* size;
};

std::vector<Kind> kinds() {
  return {
      {"a.webp", webp_file(), "WebP(VP8X)", "9x8"},
      {"b.jxl", jxl_file(), "JPEG XL(container)", "16x8"},
      {"c.raf", raf_file(), "RAW(RAF)", "4352x1444"},
      {"d.orf", orf_file(), "RAW(ORF)", "4640x3472"},
      {"e.rw2", rw2_file(), "RAW(RW2)", "3648x2736"},
      {"f.cr3", cr3_file(), "RAW(CR3)", "6000x4000"},
  };
}

}  // namespace

TEST(ZarizoNewFormats, ReportsEachKind) {
  ScratchDir dir;
  std::vector<std::string> names;
  std::string expected;
  for (const Kind& k : kinds()) {
    dir.write(k.name, k.bytes);
    names.push_back(k.name);
    // Each report line holds the name, the label, the camera items, the size followed directly by
    // "pixels", and OK, separated by tabs.
    expected +=
        std::string(k.name) + ":\t" + k.label + ":\t" + CAMERA_ITEMS + k.size + "pixels\tOK\n";
  }
  ProgramResult r = run_program_as("zarizo", names, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

TEST(ZarizoNewFormats, DamagedCopiesNeverCrash) {
  ScratchDir dir;
  std::vector<std::string> names;
  for (const Kind& k : kinds()) {
    // Every prefix at a 5-byte step is written, the empty file included, then copies with the top
    // bit of every third byte flipped. A running number keeps each copy's name unique.
    for (size_t cut = 0; cut < k.bytes.size(); cut += 5) {
      std::string copy = std::to_string(names.size()) + ".pic";
      dir.write(copy, k.bytes.substr(0, cut));
      names.push_back(copy);
    }
    for (size_t at = 0; at < k.bytes.size(); at += 3) {
      std::string damaged = k.bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ 0x80);
      std::string copy = std::to_string(names.size()) + ".pic";
      dir.write(copy, damaged);
      names.push_back(copy);
    }
  }
  ProgramResult r = run_program_as("zarizo", names, dir.path());
  // Damaged input is no error here: the run must end with exit 0 and nothing on standard error,
  // whatever each report line says.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
}

TEST(DizivNewFormats, NamesFromTheExifDateAndRestoreRoundTrip) {
  // UTC pins the day taken from the Exif date, so the prefix is 20240506 on every machine.
  ScopedTimeZone utc{"UTC"};
  ScratchDir dir;
  std::vector<std::string> names, renamed;
  std::string pairs, restored;
  for (const Kind& k : kinds()) {
    dir.write(k.name, k.bytes);
    names.push_back(k.name);
    // For "a.webp", base is "a" and extension "webp", so made is "20240506-a-img9x8.webp".
    std::string base(k.name, 1), extension(k.name + 2);
    std::string made = "20240506-" + base + "-img" + k.size + "." + extension;
    renamed.push_back(made);
    pairs += "[" + std::string(k.name) + "]->[" + made + "] ";
    // Restore prints each pair on its own line, whereas renaming puts them on one line, each
    // followed by a space.
    restored += "[" + made + "]->[" + k.name + "]\n";
  }
  ProgramResult r = run_program_as("diziv", names, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, pairs);
  for (const std::string& name : renamed) EXPECT_TRUE(dir.exists(name)) << name;

  r = run_program_as(
      "diziv",
      [&] {
        std::vector<std::string> args{"-r"};
        args.insert(args.end(), renamed.begin(), renamed.end());
        return args;
      }(),
      dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, restored);
  // The round trip must give back the exact bytes under the first names.
  for (const Kind& k : kinds()) EXPECT_EQ(dir.read(k.name), k.bytes) << k.name;
}

TEST(ZuveveNewFormats, PageShowsEachKind) {
  ScratchDir dir;
  std::vector<std::string> names;
  std::string lines;
  for (const Kind& k : kinds()) {
    dir.write(k.name, k.bytes);
    names.push_back(k.name);
    std::string size(k.size);
    // "<BR>\n" goes between entries only, never before the first.
    if (!lines.empty()) lines += "<BR>\n";
    // The width is the part of size before 'x' and the height the part after, e.g. 4352 and 1444
    // for c.raf.
    lines += "<IMG SRC=\"" + std::string(k.name) + "\" ALT=\"" + k.name + "\" WIDTH=\"" +
             size.substr(0, size.find('x')) + "\" HIGHT=\"" + size.substr(size.find('x') + 1) +
             "\" ALIGN=\"top\" ALIGN=\"left\" VSPACE=\"0\" HSPACE=\"5\" BORDER=\"1\">" + k.name +
             "<BR CLEAR=\"all\">\n";
  }
  ProgramResult r = run_program_as("zuveve", names, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  // The names' character set: the ANSI code page's on Windows, Shift-JIS
  // under the C locale on POSIX.
  const std::string charset =
      platform::testing::is_windows()
          ? charset_name(platform::name_code_page(), platform::Encoding::SingleByte)
          : "Shift_JIS";
  EXPECT_EQ(dir.read("zuveve.html"),
            std::string("<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\n"
                        "<META content=\"Pixolan (zuveve) Ver.") +
                VERSION +
                " for Windows\" name=\"GENERATOR\">\n"
                "<META http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                charset + "\">\n<HEAD>\n<BODY BGCOLOR=\"#CFFFCF\">\n" + lines +
                "</BODY>\n</HTML>\n");
}

TEST(DizivNewFormats, DamagedFileGetsBadAndItsExifDate) {
  ScopedTimeZone utc{"UTC"};
  ScratchDir dir;
  // Two bytes lie past the size RIFF declares, and the CR3 loses the last byte of its mdat box.
  // Both still get their Exif date, with ".bad" before the extension.
  dir.write("g.webp", webp_file() + "xx");                          // bytes after the RIFF size
  dir.write("h.cr3", cr3_file().substr(0, cr3_file().size() - 1));  // the sensor data cut
  ProgramResult r = run_program_as("diziv", {"g.webp", "h.cr3"}, dir.path());
  EXPECT_EQ(r.out,
            "[g.webp]->[20240506-g-img9x8.bad.webp] [h.cr3]->[20240506-h-img6000x4000.bad.cr3] ");
}
