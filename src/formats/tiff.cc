// TIFF and BigTIFF: the header, the chain of image file directories, and
// from the first directory the size, bits per pixel, compression,
// photometric interpretation and six text tags. Missing required tags are
// marked with "BAD\n" in the report without changing the verdict; the
// verdict is BAD only when the first directory cannot be read at all. The
// date comes from the Exif directory (or the first directory's DateTime)
// and is not shown. A camera RAW file's size is its full picture's, found
// among its directories.
#include "formats/tiff.h"

#include "formats/byte_order.h"
#include "formats/exif_date.h"
#include "formats/ifd.h"
#include "formats/tiff_tags.h"

namespace {

// Directories walked at most for the structure; only the first is used.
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

// Whether the file holds a directory's entry count, its entries and the
// position of the next directory (an empty directory holds no entries); the
// fault when it does not. `first_field` is the offset of the header field
// that holds the first directory's position.
Fault directory_fault(const IfdRecord& ifd, uint64_t first_field, uint64_t* offset) {
  const uint64_t head = ifd_count_size(ifd.big), next_size = ifd.big ? 8 : 4;
  if (ifd.data.size() == 0) {
    *offset = first_field;  // the position points past the end
    return Fault::BadOffset;
  }
  if (ifd.data.size() < head) {
    *offset = ifd.offset;  // the file ends inside the entry count
    return Fault::Truncated;
  }
  uint64_t room = ifd.data.size() - head;
  uint64_t stated = ifd.stated < (uint64_t{1} << 40) ? ifd.stated : (uint64_t{1} << 40);
  uint64_t entries = ifd_entry_size(ifd.big) * stated;
  if (room < entries) {
    *offset = ifd.offset;  // the count announces more entries than there are
    return Fault::LengthPastEnd;
  }
  if (room < entries + next_size) {
    *offset = ifd.offset + head + entries;  // the next directory's position is cut
    return Fault::Truncated;
  }
  return Fault::None;
}

// The position of the first directory's Exif directory; 0 without one.
uint64_t exif_directory(const IfdRecord& ifd0, const ByteReaderState& state) {
  uint64_t position = 0;
  ifd_unsigned_at(ifd0, state, TiffTag::ExifIfd, 0, &position);
  return position;
}

// Whether the file is a camera RAW file: its first directory holds a
// reduced-resolution picture (the full one lies elsewhere), it names a DNG
// version, or it carries the CR2 mark after the header.
bool is_camera_raw(const IfdRecord& ifd0, const ByteReaderState& state, Input whole) {
  int32_t subfile = 0;
  if (ifd_number(ifd0, state, TiffTag::NewSubfileType, &subfile) && (subfile & 1) != 0) {
    return true;
  }
  if (find_ifd_entry(ifd0, state, TiffTag::DngVersion, nullptr, nullptr, nullptr) != 0) {
    return true;
  }
  unsigned char mark[11];
  return !ifd0.big && whole.read_exact(mark, sizeof mark) && mark[8] == 'C' && mark[9] == 'R' &&
         mark[10] == 2;
}

// The largest picture among a RAW file's directories: the chain, each
// one's SubIFDs (two levels deep) and the Exif pixel dimensions. Bounded:
// at most MAX_VISITS directories are loaded, each once.
class LargestSize {
 public:
  LargestSize(const ByteReaderState& state, bool big) : state_(state), big_(big) {}

  void consider(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return;
    if (width * height > width_ * height_) {
      width_ = width;
      height_ = height;
    }
  }

  void chain(uint64_t position) {
    for (int i = 0; i < MAX_CHAIN && position != 0; ++i) {
      IfdRecord ifd;
      if (!visit(position, 0, &ifd)) return;
      position = ifd.next;
    }
  }

  int64_t width() const { return width_; }
  int64_t height() const { return height_; }

 private:
  static constexpr int MAX_VISITS = 32;
  static constexpr int MAX_CHAIN = 8;
  static constexpr uint32_t MAX_CHILDREN = 8;
  static constexpr int MAX_DEPTH = 2;

  // Loads the directory at `position` unless it was met before; false when
  // it was, or the budget is spent.
  bool visit(uint64_t position, int depth, IfdRecord* ifd) {
    if (visits_ == MAX_VISITS) return false;
    for (int i = 0; i < visits_; ++i)
      if (visited_[i] == position) return false;
    visited_[visits_++] = position;
    load_ifd(state_, *ifd, position, big_);
    int32_t width = 0, height = 0;
    if (ifd_number(*ifd, state_, TiffTag::ImageWidth, &width) &&
        ifd_number(*ifd, state_, TiffTag::ImageLength, &height)) {
      consider(width, height);
    }
    if (depth < MAX_DEPTH) {
      uint64_t child = 0;
      for (uint32_t i = 0; i < MAX_CHILDREN; ++i) {
        if (!ifd_unsigned_at(*ifd, state_, TiffTag::SubIfds, i, &child)) break;
        IfdRecord sub;
        visit(child, depth + 1, &sub);
      }
    }
    return true;
  }

  const ByteReaderState& state_;
  bool big_;
  int64_t width_ = 0, height_ = 0;
  uint64_t visited_[MAX_VISITS] = {};
  int visits_ = 0;
};

}  // namespace

void read_tiff_structure(ProbeContext& ctx, const ByteReaderState& state,
                         const TiffStructure& structure) {
  PictureFacts& e = ctx.facts;
  e.format = structure.format;
  ctx.report_name();
  ctx.report_label(structure.label);

  // The directory chain, walked for its structure; it ends at a zero
  // position, at a directory met before, or after the third directory.
  IfdRecord directories[MAX_DIRECTORIES];
  uint64_t position = structure.first_directory;
  for (int i = 0; i < MAX_DIRECTORIES; ++i) {
    load_ifd(state, directories[i], position, structure.big);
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

  // The date, kept for renaming; the report line does not show it.
  IfdRecord exif;
  if (uint64_t at = exif_directory(ifd, state); at != 0) load_ifd(state, exif, at, structure.big);
  ProbeContext quiet{ctx.in, ctx.name, e, nullptr};
  take_exif_date(quiet, ifd, exif, state);

  // A camera RAW file's first directory often holds a preview: its size is
  // the largest one the file describes.
  if (is_camera_raw(ifd, state, ctx.in.rewound())) {
    LargestSize largest(state, structure.big);
    largest.consider(width, height);
    largest.chain(structure.first_directory);
    int32_t pixel_x = 0, pixel_y = 0;
    if (ifd_number(exif, state, TiffTag::PixelXDimension, &pixel_x) &&
        ifd_number(exif, state, TiffTag::PixelYDimension, &pixel_y)) {
      largest.consider(pixel_x, pixel_y);
    }
    if (largest.width() > 0) size_ok = e.set_computed_size(largest.width(), largest.height());
  }

  if (ctx.reporting()) {
    ctx.report("%ux%upixels ", e.width, e.height);
    ctx.report("%dbits\t", bits_per_pixel(ifd, state, samples));
    ctx.report("Compression: %s", compression_label(compression));
    ctx.report("%s", photometric_label(photometric));
    report_text_tags(ctx, ifd, state);
  }
  // Without a readable first directory there is no picture to speak of.
  uint64_t fault_offset = 0;
  if (Fault fault = directory_fault(ifd, structure.first_directory_field, &fault_offset);
      fault != Fault::None) {
    e.fail(fault, fault_offset);
  } else if (!size_ok) {
    e.fail(Fault::SizeOutOfRange, ifd.offset);
  } else {
    e.pass();
  }
  ctx.report(e.status == Verdict::Ok ? "\tOK\n" : "\tBAD\n");
}

bool probe_tiff(ProbeContext& ctx) {
  unsigned char header[16];
  if (!ctx.in.read_exact(header, 8)) return false;
  ByteReaderState state;
  if (!state.set_order_from_mark(header)) return false;
  state.buffer = ctx.in.rewound();
  state.buffer_base = 0;
  uint32_t magic = state.get_u16(header + 2);
  if (magic == TIFF_MAGIC) {
    read_tiff_structure(ctx, state,
                        {state.big_endian() ? "TIFF(BE):" : "TIFF(LE):", Format::Tiff, false,
                         state.get_u32(header + 4), 4});
    return true;
  }
  if (magic != BIGTIFF_MAGIC) return false;

  // BigTIFF: the size of offsets (8), a zero, the first directory's
  // 8-byte position.
  const char* label = state.big_endian() ? "BigTIFF(BE):" : "BigTIFF(LE):";
  bool whole = ctx.in.read_exact(header + 8, 8);
  if (!whole || state.get_u16(header + 4) != 8 || state.get_u16(header + 6) != 0) {
    ctx.facts.format = Format::BigTiff;
    ctx.report_name();
    ctx.report_label(label);
    ctx.facts.fail(whole ? Fault::BadHeader : Fault::Truncated, whole ? 4 : 0);
    ctx.report_verdict();
    return true;
  }
  read_tiff_structure(ctx, state, {label, Format::BigTiff, true, state.get_u64(header + 8), 8});
  return true;
}
