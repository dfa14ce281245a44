// TIFF: the header, the chain of image file directories, and from the first
// directory the size, bits per pixel, compression, photometric
// interpretation and six text tags. Missing required tags are marked with
// "BAD\n" in the report without changing the verdict; the verdict is BAD
// only when the first directory cannot be read at all.
#include "formats/tiff.h"

#include "formats/byte_order.h"
#include "formats/ifd.h"
#include "formats/tiff_tags.h"

namespace {

// Directories walked at most; only the first is used.
constexpr int MAX_DIRECTORIES = 3;

const char* compression_label(int32_t value) {
  switch (value) {
    case 1: return "Uncompressed\t";
    case 2: return "CCITT 1D\t";
    case 3: return "Group 3 Fax\t";
    case 4: return "Group 4 Fax\t";
    case 5: return "LZW\t";
    case 6: return "JPEG\t";
    case 32773: return "PackBits\t";
    default: return "Unknown\t";
  }
}

const char* photometric_label(int32_t value) {
  switch (value) {
    case 0: return "WhiteIsZero\t";
    case 1: return "BlackIsZero\t";
    case 2: return "RGB\t";
    case 3: return "RGB Palette\t";
    case 4: return "Transparency mask\t";
    case 5: return "CMYK\t";
    case 6: return "YCbCr\t";
    case 8: return "CIELab\t";
    default: return "Unknown\t";
  }
}

// Bits per pixel from BitsPerSample (count c) and SamplesPerPixel s: the
// single value when c is 1, else the sum of the first s values (never more
// values than the tag holds).
int32_t bits_per_pixel(const IfdRecord& ifd, const ByteReaderState& state, int32_t samples) {
  FieldType type{};
  uint32_t count = 0;
  uint64_t position = 0;
  if (find_ifd_entry(ifd, state, TiffTag::BitsPerSample, &type, &count, &position) == 0) return 0;
  int32_t single = 0;
  if (count == 1) {
    ifd_number(ifd, state, TiffTag::BitsPerSample, &single);
    return single;
  }
  if (samples <= 0) return 0;
  uint32_t values = static_cast<uint32_t>(samples) < count ? static_cast<uint32_t>(samples) : count;
  unsigned step = (type == FieldType::Short || type == FieldType::SShort) ? 2
                  : (type == FieldType::Long || type == FieldType::SLong) ? 4
                                                                          : 0;
  if (step == 0) return 0;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < values; ++i) {
    uint32_t v = 0;
    uint64_t at = position + uint64_t{i} * step;
    bool ok = step == 2 ? state.get_u16_at(at, &v) : state.get_u32_at(at, &v);
    if (!ok) break;
    if (type == FieldType::SShort)
      v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
    sum += v;  // wraps like the 32-bit field it is printed as
  }
  return static_cast<int32_t>(sum);
}

// Offset of the header field that holds the first directory's position.
constexpr uint64_t FIRST_DIRECTORY_FIELD = 4;

// Whether the file holds a directory's entry count, its 12-byte entries and
// the position of the next directory (an empty directory holds no entries);
// the fault when it does not.
Fault directory_fault(const IfdRecord& ifd, uint64_t* offset) {
  if (ifd.data.size() == 0) {
    *offset = FIRST_DIRECTORY_FIELD;  // the position points past the end
    return Fault::BadOffset;
  }
  if (ifd.data.size() < 2) {
    *offset = ifd.offset;  // the file ends inside the entry count
    return Fault::Truncated;
  }
  uint64_t entries = 12 * uint64_t{static_cast<uint32_t>(ifd.count)};
  if (ifd.data.size() - 2 < entries) {
    *offset = ifd.offset;  // the count announces more entries than there are
    return Fault::LengthPastEnd;
  }
  if (ifd.data.size() - 2 < entries + 4) {
    *offset = ifd.offset + 2 + entries;  // the next directory's position is cut
    return Fault::Truncated;
  }
  return Fault::None;
}

}  // namespace

bool probe_tiff(ProbeContext& ctx) {
  unsigned char header[8];
  if (!ctx.in.read_exact(header, sizeof header)) return false;
  ByteReaderState state;
  if (!state.set_order_from_mark(header)) return false;
  state.buffer = ctx.in.rewound();
  state.buffer_base = 0;
  if (state.get_u16(header + 2) != TIFF_MAGIC) return false;

  PictureFacts& e = ctx.facts;
  e.format = Format::Tiff;
  ctx.report_name();
  ctx.report(state.big_endian() ? "TIFF(BE):\t" : "TIFF(LE):\t");

  // The directory chain, walked for its structure; it ends at a zero
  // position, at a directory met before, or after the third directory.
  IfdRecord directories[MAX_DIRECTORIES];
  uint32_t position = state.get_u32(header + FIRST_DIRECTORY_FIELD);
  for (int i = 0; i < MAX_DIRECTORIES; ++i) {
    load_ifd(state, directories[i], position);
    position = directories[i].next;
    if (position == 0) break;
    bool seen = false;
    for (int k = 0; k <= i; ++k) seen = seen || directories[k].offset == position;
    if (seen) break;
  }
  const IfdRecord& ifd = directories[0];

  // Required tags; a missing one (or a BitsPerSample count that is not the
  // number of samples) is marked where it is found.
  int32_t width = 0, height = 0, samples = 0, compression = 0, photometric = 0, unused = 0;
  uint32_t bits_count = 0;
  if (!ifd_number(ifd, state, TiffTag::ImageWidth, &width)) ctx.report("BAD\n");
  if (!ifd_number(ifd, state, TiffTag::ImageLength, &height)) ctx.report("BAD\n");
  if (!ifd_number(ifd, state, TiffTag::SamplesPerPixel, &samples)) ctx.report("BAD\n");
  if (!ifd_number(ifd, state, TiffTag::BitsPerSample, &unused, &bits_count)) ctx.report("BAD\n");
  if (static_cast<int32_t>(bits_count) != samples) ctx.report("BAD\n");
  if (!ifd_number(ifd, state, TiffTag::Compression, &compression)) ctx.report("BAD\n");
  if (!ifd_number(ifd, state, TiffTag::PhotometricInterpretation, &photometric)) {
    ctx.report("BAD\n");
  }
  // A size that is missing, zero or negative (a signed field) is none.
  bool size_ok = e.set_computed_size(width, height);

  if (ctx.reporting()) {
    ctx.report("%ux%upixels ", e.width, e.height);
    ctx.report("%dbits\t", bits_per_pixel(ifd, state, samples));
    ctx.report("Compression: %s", compression_label(compression));
    ctx.report("%s", photometric_label(photometric));
    report_text_tags(ctx, ifd, state);
  }
  // Without a readable first directory there is no picture to speak of.
  uint64_t fault_offset = 0;
  if (Fault fault = directory_fault(ifd, &fault_offset); fault != Fault::None) {
    e.fail(fault, fault_offset);
  } else if (!size_ok) {
    e.fail(Fault::SizeOutOfRange, ifd.offset);
  } else {
    e.pass();
  }
  ctx.report(e.status == Verdict::Ok ? "\tOK\n" : "\tBAD\n");
  return true;
}
