/*
 * Builds small HEIF files in memory, box by box, and checks what probe_heif reports and records
 * for them. Each helper wraps a payload in a size-and-type header. heif_file then joins an ftyp
 * box, a meta box that describes the items with their locations and properties, and an mdat box
 * that holds either an Exif item or placeholder bytes. Each Picture field changes one part of that
 * layout, so a test can vary the brands, the primary item's type, the properties, the extents or
 * the trailing bytes. The tests call run_probe and compare the report line and the entry's format,
 * size, date and fault.
 */
#include "formats/heif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/camera_test_util.h"

namespace {

// The size field counts the 8-byte header as well: a 4-byte payload gives a size of 12.
std::string box(const std::string& type, const std::string& payload) {
  return be32s(static_cast<uint32_t>(8 + payload.size())) + type + payload;
}
// The version fills the top byte of the 4-byte version-and-flags word, and the flags are 0:
// version 2 becomes 0x02000000.
std::string full_box(const std::string& type, uint32_t version, const std::string& payload) {
  return box(type, be32s(version << 24) + payload);
}
std::string u8s(uint32_t v) { return std::string(1, static_cast<char>(v)); }

// The payload is the major brand, a zero minor version, then the compatible brands, each of which
// must be 4 bytes long for the layout to hold.
std::string ftyp(const std::string& major, const std::vector<std::string>& compatible) {
  std::string payload = major + be32s(0);
  for (const std::string& brand : compatible) payload += brand;
  return box("ftyp", payload);
}

// A version 2 item info entry: the item id, protection index 0, the item type, then an empty name
// ended by a zero byte.
std::string infe(uint32_t id, const std::string& type) {
  return full_box("infe", 2, be16s(id) + be16s(0) + type + std::string(1, '\0'));
}
std::string ispe(uint32_t width, uint32_t height) {
  return full_box("ispe", 0, be32s(width) + be32s(height));
}

struct Location {
  uint32_t id;
  uint32_t method;  // 0: file offsets, 1: offsets in "idat"
  uint32_t offset;
  uint32_t length;
};
// Version 1, 4-byte offsets, lengths and base offsets (base 0), one extent
// per item.
std::string iloc(const std::vector<Location>& items) {
  // After the size and offset byte pair comes the item count, 2 bytes wide.
  std::string payload = "\x44\x40" + be16s(static_cast<uint32_t>(items.size()));
  for (const Location& l : items) {
    // For each item: the id, the construction method, data reference index 0, base offset 0, one
    // extent, then that extent's offset and length.
    payload += be16s(l.id) + be16s(l.method) + be16s(0) + be32s(0) + be16s(1) + be32s(l.offset) +
               be32s(l.length);
  }
  return full_box("iloc", 1, payload);
}

// The Exif item: the offset of the TIFF header past "Exif\0\0", then the
// TIFF structure with a maker and a date.
std::string exif_item() {
  TiffBuilder t(true);
  t.add_ascii(0x010F, "Apple").add_ascii(0x0132, "2021:05:06 07:08:09");
  return be32s(6) + std::string("Exif\0\0", 6) + t.tiff();
}

struct Picture {
  std::string brands = ftyp("heic", {"mif1", "heic"});
  std::string primary_type = "hvc1";
  // The primary item's properties (the third is its size).
  std::string properties = box("colr", "nclx") + full_box("irot", 0, "") + ispe(640, 480);
  // The ipma association bytes: a count of 3, then one byte per property, where the high bit marks
  // it essential. 0x81 is property 1 (essential), 2 is property 2, and 0x83 is property 3
  // (essential).
  std::string association = u8s(3) + u8s(0x81) + u8s(2) + u8s(0x83);
  bool exif = true;
  uint32_t exif_shift = 0;       // moves the Exif extent, to put it past the file's end
  bool primary_in_idat = false;  // the primary item's bytes are all of "idat"
  std::string idat{};            // an "idat" box's payload, when not empty
  std::vector<Location> more_locations{};
  std::string meta_extra{};  // boxes added at the end of "meta"
  std::string after{};       // bytes after the "mdat" box
};

std::string heif_file(const Picture& p) {
  // Without Exif, mdat holds five placeholder bytes, and the primary item points at them.
  std::string mdat_payload = p.exif ? exif_item() : std::string("coded");
  // meta is built twice. The first build, with mdat_at 0, only measures its size; the second uses
  // mdat's real position. The iloc fields have fixed widths, so the size is the same both times.
  auto meta = [&](uint32_t mdat_at) {
    std::string items = infe(1, p.primary_type);
    // Each item starts at the first byte of mdat's payload, past its 8-byte header. With Exif, the
    // primary extent covers the same bytes as the Exif item, and its length is set below.
    std::vector<Location> locations = {{1, 0, mdat_at + 8, 0}};
    if (p.exif) {
      items += infe(2, "Exif");
      locations.push_back(
          {2, 0, mdat_at + 8 + p.exif_shift, static_cast<uint32_t>(mdat_payload.size())});
    }
    locations.front().length = static_cast<uint32_t>(mdat_payload.size());
    // The primary item then reads all of idat through construction method 1, starting at offset 0.
    if (p.primary_in_idat) locations.front() = {1, 1, 0, static_cast<uint32_t>(p.idat.size())};
    for (const Location& l : p.more_locations) locations.push_back(l);
    std::string iinf = full_box("iinf", 0, be16s(p.exif ? 2 : 1) + items);
    // ipma version 0 holds an entry count of 1, item id 1 as 2 bytes, then the association bytes,
    // which begin with their own count.
    std::string iprp = box("iprp", box("ipco", p.properties) +
                                       full_box("ipma", 0, be32s(1) + be16s(1) + p.association));
    // The 8 zero bytes fill hdlr's version, flags and pre-defined field, and pitm names item 1 as
    // the primary item.
    std::string body = box("hdlr", std::string(8, '\0') + "pict") + full_box("pitm", 0, be16s(1)) +
                       iloc(locations) + iinf + iprp;
    if (!p.idat.empty()) body += box("idat", p.idat);
    return full_box("meta", 0, body + p.meta_extra);
  };
  // With the default brands, ftyp is 8 + 4 + 4 + 8 = 24 bytes, so mdat begins at 24 plus meta's
  // length.
  uint32_t mdat_at = static_cast<uint32_t>(p.brands.size() + meta(0).size());
  return p.brands + meta(mdat_at) + box("mdat", mdat_payload) + p.after;
}

// The text that exif_item produces in the report: its date comes before its Make.
const std::string EXIF_ITEMS = "ExifDate: 2021:05:06 07:08:09\tMake: [Apple] ";

}  // namespace

TEST(Heif, ReportsTheExifItemAndThePrimaryItemsSize) {
  ProbeRun r = run_probe(probe_heif, heif_file(Picture{}));
  ASSERT_TRUE(r.taken);
  // The fields are separated by tabs: the label, the Exif items, the size from ispe, then the
  // verdict.
  EXPECT_EQ(r.report, "t:\tHEIF(heic):\t" + EXIF_ITEMS + "640x480pixels\tOK\n");
  EXPECT_EQ(r.entry.format, Format::Heif);
  EXPECT_EQ(r.entry.status, Verdict::Ok);
  EXPECT_EQ(r.entry.width, 640);
  EXPECT_EQ(r.entry.height, 480);
  EXPECT_TRUE(r.entry.has_date);
  EXPECT_EQ(r.entry.date, "2021:05:06 07:08:09");

  // Renaming needs the same facts without a report.
  r = run_probe(probe_heif, heif_file(Picture{}), Mode::Rename);
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.entry.date, "2021:05:06 07:08:09");
  EXPECT_EQ(r.entry.width, 640);
}

TEST(Heif, BrandsGiveTheLabel) {
  struct Case {
    std::string brands;
    std::string label;  // empty: not taken
    Format format;
  } cases[] = {
      {ftyp("mif1", {"mif1", "heic"}), "HEIF(heic)", Format::Heif},
      {ftyp("heix", {}), "HEIF(heix)", Format::Heif},
      {ftyp("mif1", {"mif1", "miaf", "MiHB"}), "HEIF(mif1)", Format::Heif},
      {ftyp("msf1", {"hevc", "heic"}), "HEIF(hevc)", Format::Heif},
      {ftyp("mif1", {"vvic"}), "HEIF(vvic)", Format::Heif},
      {ftyp("avif", {"mif1", "miaf", "MA1B"}), "AVIF(avif)", Format::Avif},
      {ftyp("mif1", {"heic", "avis"}), "AVIF(avis)", Format::Avif},
      {ftyp("isom", {"mp41", "heix"}), "HEIF(heix)", Format::Heif},
      {ftyp("isom", {"mp41", "mp42"}), "", Format::None},
      {ftyp("crx ", {"crx ", "isom"}), "", Format::None},
      // the minor version field is no brand outside low-overhead files
      {box("ftyp", std::string("isom") + "heic"), "", Format::None},
  };
  for (const Case& c : cases) {
    Picture p;
    p.brands = c.brands;
    // Exif is off, so the expected line carries only the label, the size and the verdict.
    p.exif = false;
    ProbeRun r = run_probe(probe_heif, heif_file(p));
    EXPECT_EQ(r.taken, !c.label.empty()) << c.label;
    if (!r.taken) continue;
    EXPECT_EQ(r.report, "t:\t" + c.label + ":\t640x480pixels\tOK\n");
    EXPECT_EQ(r.entry.format, c.format);
  }
}

TEST(Heif, GridPictureSize) {
  // The grid item's own size, from its property or, without one, from the
  // grid description it holds in "idat".
  Picture with_property;
  with_property.primary_type = "grid";
  with_property.exif = false;
  with_property.properties = ispe(512, 512) + ispe(4032, 3024);
  // Only property 2, the 4032x3024 ispe, is tied to the grid item; the 512x512 one is linked to
  // nothing.
  with_property.association = u8s(1) + u8s(2);
  ProbeRun r = run_probe(probe_heif, heif_file(with_property));
  EXPECT_EQ(r.report, "t:\tHEIF(heic):\t4032x3024pixels\tOK\n");

  for (bool wide : {false, true}) {
    Picture in_idat = with_property;
    // With no associations, the size can only come from the grid description in idat.
    in_idat.association = u8s(0);
    std::string size = wide ? be32s(70000) + be32s(3024) : be16s(4032) + be16s(3024);
    // The grid description holds version 0, a flags byte whose low bit selects 32-bit sizes, rows
    // minus one (3), columns minus one (7), then the width and height. The value 70000 needs the
    // 32-bit form.
    in_idat.idat = u8s(0) + u8s(wide ? 1 : 0) + u8s(3) + u8s(7) + size;
    in_idat.primary_in_idat = true;
    r = run_probe(probe_heif, heif_file(in_idat));
    EXPECT_EQ(r.report, "t:\tHEIF(heic):\t" + std::string(wide ? "70000x3024" : "4032x3024") +
                            "pixels\tOK\n");
  }
}

TEST(Heif, LowOverheadFileSize) {
  struct Case {
    std::string head;  // the first bytes of the "mini" box
    std::string size;
  } cases[] = {
      // 15-bit fields: 256 x 256
      {"\x08\x08\x80\xff\x01\xfe\x20\x71", "256x256"},
      // 7-bit fields: 0000001 0000010 plus 1: 2 x 3
      {std::string("\x08\x08\x01\x04\x00\x00", 6), "2x3"},
  };
  for (const Case& c : cases) {
    // An ftyp without a zero minor version. Beside a mini box, its second 4 bytes count as a
    // brand, so "avif" gives the label.
    std::string file = box("ftyp", std::string("mif3") + "avif") + box("mini", c.head);
    ProbeRun r = run_probe(probe_heif, file);
    EXPECT_EQ(r.report, "t:\tAVIF(avif):\t" + c.size + "pixels\tOK\n");
  }
  ProbeRun r = run_probe(probe_heif, box("ftyp", std::string("mif3") + "heic") +
                                         box("mini", std::string("\x08\x08\x80\xff", 4)));
  // The mini box is too short for its fields. The fault is given at 16, where mini starts, right
  // after the 16-byte ftyp box.
  EXPECT_EQ(r.report, "t:\tHEIF(heic):\tBAD\n");
  EXPECT_EQ(r.entry.fault, Fault::Truncated);
  EXPECT_EQ(r.entry.fault_offset, 16u);
}

TEST(Heif, Verdicts) {
  std::string brands = ftyp("heic", {"mif1", "heic"});
  // meta's own header (8 bytes plus its version word) accounts for the 12 in the sum below.
  uint64_t meta_at = brands.size();
  // iloc stands after hdlr (8 + 4 + 12) and pitm (8 + 4 + 2) in meta.
  uint64_t iloc_at = meta_at + 12 + 20 + 14;
  struct Case {
    const char* what;
    Picture picture;
    Fault fault;
    uint64_t offset;
    bool sized = true;
  } cases[] = {
      {"zero bytes after the last box", Picture{.after = std::string(5, '\0')}, Fault::None, 0},
      {"bytes after the last box", Picture{.after = "abc"}, Fault::Truncated, 0},
      {"a box past the end of the file", Picture{.after = be32s(100) + "free"},
       Fault::LengthPastEnd, 0},
      {"a box in meta past meta", Picture{.meta_extra = be32s(100) + "free"}, Fault::SizeOutOfRange,
       0},
      {"an extent past the end of the file", Picture{.exif_shift = 1}, Fault::BadOffset, iloc_at},
      {"an extent past idat", Picture{.idat = "ab", .more_locations = {{3, 1, 1, 2}}},
       Fault::BadOffset, iloc_at},
      {"an extent of idat", Picture{.idat = "ab", .more_locations = {{3, 1, 1, 1}}}, Fault::None,
       0},
      {"an extent of length 0 runs to the end", Picture{.more_locations = {{3, 0, 10, 0}}},
       Fault::None, 0},
      {"truncated ispe",
       Picture{.properties = box("colr", "") + box("irot", "") + full_box("ispe", 0, be32s(5))},
       Fault::Truncated, 0, false},
  };
  for (Case& c : cases) {
    std::string file = heif_file(c.picture);
    ProbeRun r = run_probe(probe_heif, file);
    ASSERT_TRUE(r.taken) << c.what;
    EXPECT_EQ(r.entry.fault, c.fault) << c.what;
    // Offsets that depend on the file's length are checked by kind only.
    if (c.offset != 0) {
      EXPECT_EQ(r.entry.fault_offset, c.offset) << c.what;
    }
    // When the Exif extent is shifted past the end, the Exif items drop out of the report.
    std::string exif = c.picture.exif_shift == 0 ? EXIF_ITEMS : "";
    // A truncated ispe gives no size, so the report skips straight to the verdict.
    std::string size = c.sized ? "640x480pixels\t" : "";
    EXPECT_EQ(r.report,
              "t:\tHEIF(heic):\t" + exif + size + (c.fault == Fault::None ? "OK\n" : "BAD\n"))
        << c.what;
  }
}

TEST(Heif, CountsAreCappedAndMetaIsNeeded) {
  // An item count beyond the cap, and a meta box without the primary's
  // properties: BAD, never a long loop.
  std::string brands = ftyp("heic", {"mif1"});
  // iinf version 1 takes a 4-byte entry count, here far beyond the cap.
  std::string meta =
      full_box("meta", 0, full_box("iinf", 1, be32s(0x7FFFFFFF)) + full_box("pitm", 0, be16s(1)));
  ProbeRun r = run_probe(probe_heif, brands + meta);
  EXPECT_EQ(r.report, "t:\tHEIF(heic):\tBAD\n");
  EXPECT_EQ(r.entry.fault, Fault::LimitExceeded);
  // The fault is given at the iinf box, which starts 12 bytes into meta, past meta's header and
  // version word.
  EXPECT_EQ(r.entry.fault_offset, brands.size() + 12);

  // iloc version 2 reads a 4-byte item count, here all ones.
  std::string iloc_many = full_box("iloc", 2, "\x44\x40" + be32s(0xFFFFFFFF));
  r = run_probe(probe_heif, brands + full_box("meta", 0, iloc_many));
  EXPECT_EQ(r.entry.fault, Fault::LimitExceeded);

  // No "meta" and no "mini": nothing tells the picture.
  r = run_probe(probe_heif, brands + box("mdat", "x"));
  EXPECT_EQ(r.report, "t:\tHEIF(heic):\tBAD\n");
  EXPECT_EQ(r.entry.fault, Fault::BadHeader);
}
