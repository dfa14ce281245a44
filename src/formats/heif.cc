// HEIF (HEIC, HIF) and AVIF: files of the ISO base media format whose "ftyp"
// box names an image brand. The picture is the primary item of the "meta"
// box ("pitm"); its size is the "ispe" property associated with it
// ("iprp": "ipco" holds the properties, "ipma" ties them to items), as
// stored: a rotation or mirroring property is not applied. A grid picture's
// size is the grid item's own. Low-overhead files (brand mif3) hold one
// "mini" box in place of "meta", with the size in its leading bits.
//
// The Exif item ("iinf" gives item types, "iloc" where an item's bytes
// lie) begins with a 4-byte offset to the TIFF header; its TIFF structure
// is read as the Exif reader reads it, for the same report items and the
// date.
//
// Only box headers and the boxes of "meta" are read: the coded picture
// data ("mdat") never is. The verdict is OK when every box walked chains
// to the end of the box or file that holds it and every extent that
// "iloc" gives lies inside the file (or inside "idat" for construction
// method 1).
#include "formats/heif.h"

#include <string>

#include "formats/exif.h"
#include "formats/iso_box.h"

namespace {

// Items and extents that "iinf", "iloc" and "ipma" may state.
constexpr uint32_t MAX_ITEMS = 1 << 16;
constexpr uint32_t MAX_EXTENTS = 1 << 16;
// Bytes of an Exif item gathered from more than one extent.
constexpr uint64_t MAX_EXIF_BYTES = 1 << 20;

constexpr uint32_t HEIF_BRANDS[] = {
    fourcc("mif1"), fourcc("mif2"), fourcc("mif3"), fourcc("msf1"), fourcc("heic"),
    fourcc("heix"), fourcc("heim"), fourcc("heis"), fourcc("hevc"), fourcc("hevx"),
    fourcc("avif"), fourcc("avis"), fourcc("avci"), fourcc("j2ki"), fourcc("vvic"),
};
// The brands that name the coding, in the order that picks the label.
constexpr uint32_t CODING_BRANDS[] = {
    fourcc("heic"), fourcc("heix"), fourcc("heim"), fourcc("heis"), fourcc("hevc"),
    fourcc("hevx"), fourcc("avci"), fourcc("j2ki"), fourcc("vvic"),
};
constexpr uint32_t AVIF_BRANDS[] = {fourcc("avif"), fourcc("avis")};

template <size_t N>
bool one_of(uint32_t brand, const uint32_t (&list)[N]) {
  for (uint32_t b : list)
    if (b == brand) return true;
  return false;
}

struct Brands {
  Input list;  // major brand, then the compatible brands, 4 bytes each
  uint32_t major = 0;

  // The first brand of the list that is in `wanted`; 0 when none is.
  template <size_t N>
  uint32_t first_of(const uint32_t (&wanted)[N]) const {
    Input in = list;
    uint32_t brand = 0;
    while (in.read_be32(&brand))
      if (one_of(brand, wanted)) return brand;
    return 0;
  }
};

// The boxes of "meta" that the reader looks into, found in one walk.
struct MetaBoxes {
  BoxHeader pitm, iinf, iloc, ipco, ipma, idat;
  bool has_pitm = false, has_iinf = false, has_iloc = false, has_ipco = false, has_ipma = false,
       has_idat = false;
};

struct Extent {
  uint64_t offset = 0;  // in the file
  uint64_t length = 0;
};

// Where one item's bytes lie (the first extents; more are only checked).
struct ItemLocation {
  bool found = false;
  Extent extents[4];
  int count = 0;
  bool whole = true;  // every extent is recorded
};

class HeifReader {
 public:
  explicit HeifReader(ProbeContext& ctx) : ctx_(ctx), file_(ctx.in.rewound()) {}

  void read(BoxWalker& top);

 private:
  void fail(Fault fault, uint64_t offset) { ctx_.facts.fail(fault, offset); }
  // Walks a box's children to its end; a fault in the walk is the file's.
  void finish(BoxWalker& walk) {
    BoxHeader ignored;
    while (walk.next(&ignored)) {
    }
    if (walk.fault() != Fault::None) fail(walk.fault(), walk.fault_offset());
  }

  void read_meta(BoxWalker& top, const BoxHeader& meta);
  void read_mini(BoxWalker& top, const BoxHeader& mini);
  bool read_primary(const MetaBoxes& m, uint32_t* id);
  void read_item_types(BoxWalker& meta, const MetaBoxes& m, uint32_t primary,
                       uint32_t* primary_type, uint32_t* exif_id, bool* has_exif);
  void read_locations(const MetaBoxes& m, uint32_t wanted, ItemLocation* where);
  bool read_size(BoxWalker& meta, const MetaBoxes& m, uint32_t primary);
  void read_grid_size(const MetaBoxes& m, uint32_t primary);
  bool item_bytes(const ItemLocation& where, std::string* buffer, Input* bytes);
  void read_exif(const ItemLocation& where);

  ProbeContext& ctx_;
  Input file_;
  bool has_size_ = false;
  uint32_t width_ = 0, height_ = 0;
};

// Each number in an "iloc" field of 0, 4 or 8 bytes.
bool read_sized(Input& in, uint32_t size, uint64_t* value) {
  *value = 0;
  if (size == 0) return true;
  uint32_t high = 0, low = 0;
  if (size == 4) {
    bool ok = in.read_be32(&low);
    *value = low;
    return ok;
  }
  bool ok = in.read_be32(&high) && in.read_be32(&low);
  *value = (uint64_t{high} << 32) | low;
  return ok;
}

bool read_id(Input& in, bool wide, uint32_t* id) {
  if (wide) return in.read_be32(id);
  return in.read_be16(id);
}

void HeifReader::read(BoxWalker& top) {
  BoxHeader box;
  bool has_meta = false, has_mini = false;
  while (top.next(&box)) {
    if (box.type == fourcc("meta") && !has_meta && !has_mini) {
      has_meta = true;
      read_meta(top, box);
    } else if (box.type == fourcc("mini") && !has_meta && !has_mini) {
      has_mini = true;
      read_mini(top, box);
    }
  }
  if (top.fault() != Fault::None) fail(top.fault(), top.fault_offset());
  if (!has_meta && !has_mini) fail(Fault::BadHeader, 0);
  if (has_size_) {
    ctx_.facts.width = width_;
    ctx_.facts.height = height_;
    ctx_.report("%ux%upixels\t", width_, height_);
  }
}

void HeifReader::read_meta(BoxWalker& top, const BoxHeader& meta) {
  MetaBoxes m;
  BoxWalker walk = top.children(meta, 4);
  BoxHeader box;
  while (walk.next(&box)) {
    auto take = [&](BoxHeader& slot, bool& has) {
      if (has) return;
      slot = box;
      has = true;
    };
    switch (box.type) {
      case fourcc("pitm"): take(m.pitm, m.has_pitm); break;
      case fourcc("iinf"): take(m.iinf, m.has_iinf); break;
      case fourcc("iloc"): take(m.iloc, m.has_iloc); break;
      case fourcc("idat"): take(m.idat, m.has_idat); break;
      case fourcc("iref"): {
        uint32_t version = 0, flags = 0;
        Input p = walk.payload(box);
        read_full_box_header(p, &version, &flags);
        BoxWalker refs = walk.children(box, 4);
        finish(refs);
        break;
      }
      case fourcc("iprp"): {
        BoxWalker props = walk.children(box);
        BoxHeader prop;
        while (props.next(&prop)) {
          if (prop.type == fourcc("ipco") && !m.has_ipco) {
            m.ipco = prop;
            m.has_ipco = true;
            BoxWalker list = props.children(prop);
            finish(list);
          } else if (prop.type == fourcc("ipma") && !m.has_ipma) {
            m.ipma = prop;
            m.has_ipma = true;
          }
        }
        if (props.fault() != Fault::None) fail(props.fault(), props.fault_offset());
        break;
      }
      default: break;
    }
  }
  if (walk.fault() != Fault::None) fail(walk.fault(), walk.fault_offset());

  uint32_t primary = 0, primary_type = 0, exif_id = 0;
  bool has_exif = false;
  bool has_primary = read_primary(m, &primary);
  read_item_types(walk, m, primary, &primary_type, &exif_id, &has_exif);
  ItemLocation exif_at;
  read_locations(m, has_exif ? exif_id : 0, &exif_at);
  if (has_exif && exif_at.found) read_exif(exif_at);
  if (has_primary) {
    if (!read_size(walk, m, primary) && primary_type == fourcc("grid")) read_grid_size(m, primary);
  }
}

bool HeifReader::read_primary(const MetaBoxes& m, uint32_t* id) {
  if (!m.has_pitm) return false;
  Input p = file_.slice(m.pitm.payload_offset(), m.pitm.payload_size());
  uint32_t version = 0, flags = 0;
  if (!read_full_box_header(p, &version, &flags) || !read_id(p, version != 0, id)) {
    fail(Fault::Truncated, m.pitm.offset);
    return false;
  }
  return true;
}

void HeifReader::read_item_types(BoxWalker& meta, const MetaBoxes& m, uint32_t primary,
                                 uint32_t* primary_type, uint32_t* exif_id, bool* has_exif) {
  if (!m.has_iinf) return;
  Input p = file_.slice(m.iinf.payload_offset(), m.iinf.payload_size());
  uint32_t version = 0, flags = 0, count = 0;
  if (!read_full_box_header(p, &version, &flags) || !read_id(p, version != 0, &count)) {
    fail(Fault::Truncated, m.iinf.offset);
    return;
  }
  if (count > MAX_ITEMS) {
    fail(Fault::LimitExceeded, m.iinf.offset);
    return;
  }
  BoxWalker entries = meta.children(m.iinf, version != 0 ? 8 : 6);
  BoxHeader infe;
  while (entries.next(&infe)) {
    if (infe.type != fourcc("infe")) continue;
    Input e = entries.payload(infe);
    uint32_t v = 0, f = 0, id = 0, protection = 0, type = 0;
    if (!read_full_box_header(e, &v, &f)) {
      fail(Fault::Truncated, infe.offset);
      continue;
    }
    if (v < 2) continue;  // versions 0 and 1 name no item type
    if (!read_id(e, v != 2, &id) || !e.read_be16(&protection) || !e.read_be32(&type)) {
      fail(Fault::Truncated, infe.offset);
      continue;
    }
    if (id == primary) *primary_type = type;
    if (type == fourcc("Exif") && !*has_exif) {
      *has_exif = true;
      *exif_id = id;
    }
  }
  if (entries.fault() != Fault::None) fail(entries.fault(), entries.fault_offset());
}

void HeifReader::read_locations(const MetaBoxes& m, uint32_t wanted, ItemLocation* where) {
  if (!m.has_iloc) return;
  Input p = file_.slice(m.iloc.payload_offset(), m.iloc.payload_size());
  uint32_t version = 0, flags = 0, sizes = 0, item_count = 0;
  auto cut_short = [&] { fail(Fault::Truncated, m.iloc.offset); };
  if (!read_full_box_header(p, &version, &flags) || !p.read_be16(&sizes)) return cut_short();
  if (version > 2) return fail(Fault::BadValue, m.iloc.offset);
  uint32_t offset_size = sizes >> 12, length_size = (sizes >> 8) & 15,
           base_offset_size = (sizes >> 4) & 15, index_size = version != 0 ? sizes & 15 : 0;
  for (uint32_t size : {offset_size, length_size, base_offset_size, index_size}) {
    if (size != 0 && size != 4 && size != 8) return fail(Fault::BadValue, m.iloc.offset);
  }
  if (!read_id(p, version == 2, &item_count)) return cut_short();
  if (item_count > MAX_ITEMS) return fail(Fault::LimitExceeded, m.iloc.offset);
  uint64_t file_size = file_.size();
  uint64_t idat_size = m.has_idat ? m.idat.payload_size() : 0;
  uint32_t extents_seen = 0;
  for (uint32_t i = 0; i < item_count; ++i) {
    uint32_t id = 0, method = 0, reference = 0, extent_count = 0;
    uint64_t base = 0;
    if (!read_id(p, version == 2, &id)) return cut_short();
    if (version != 0) {
      if (!p.read_be16(&method)) return cut_short();
      method &= 15;
    }
    if (!p.read_be16(&reference) || !read_sized(p, base_offset_size, &base) ||
        !p.read_be16(&extent_count)) {
      return cut_short();
    }
    extents_seen += extent_count;
    if (extents_seen > MAX_EXTENTS) return fail(Fault::LimitExceeded, m.iloc.offset);
    bool wanted_here = wanted != 0 && id == wanted && !where->found;
    if (wanted_here) where->found = true;
    for (uint32_t k = 0; k < extent_count; ++k) {
      uint64_t index = 0, offset = 0, length = 0;
      if (!read_sized(p, index_size, &index) || !read_sized(p, offset_size, &offset) ||
          !read_sized(p, length_size, &length)) {
        return cut_short();
      }
      // Data in another file (a data reference) or in another item is not
      // this reader's to check.
      if (reference != 0 || method > 1) {
        if (wanted_here) where->found = false;
        continue;
      }
      uint64_t limit = method == 0 ? file_size : idat_size;
      uint64_t start = base + offset;
      if (start < base || start > limit || length > limit - start) {
        fail(Fault::BadOffset, m.iloc.offset);
        if (wanted_here) where->found = false;
        continue;
      }
      if (method == 1) start += m.idat.payload_offset();
      if (length == 0) length = (method == 0 ? file_size : m.idat.end()) - start;
      if (!wanted_here) continue;
      if (where->count < static_cast<int>(std::size(where->extents))) {
        where->extents[where->count++] = Extent{start, length};
      } else {
        where->whole = false;
      }
    }
  }
}

bool HeifReader::read_size(BoxWalker& meta, const MetaBoxes& m, uint32_t primary) {
  if (!m.has_ipma || !m.has_ipco) return false;
  Input p = file_.slice(m.ipma.payload_offset(), m.ipma.payload_size());
  uint32_t version = 0, flags = 0, count = 0;
  if (!read_full_box_header(p, &version, &flags) || !p.read_be32(&count)) {
    fail(Fault::Truncated, m.ipma.offset);
    return false;
  }
  if (count > MAX_ITEMS) {
    fail(Fault::LimitExceeded, m.ipma.offset);
    return false;
  }
  // The property indices (from 1) of the primary item, in their order: at
  // most 255, the width of the count.
  uint32_t indices[256];
  uint32_t found = 0;
  bool seen = false, whole = true;
  for (uint32_t i = 0; i < count && whole; ++i) {
    uint32_t id = 0, associations = 0;
    whole = read_id(p, version >= 1, &id) && p.read_u8(&associations);
    bool mine = whole && id == primary && !seen;
    if (mine) seen = true;
    for (uint32_t k = 0; k < associations && whole; ++k) {
      uint32_t value = 0;
      whole = (flags & 1) != 0 ? p.read_be16(&value) : p.read_u8(&value);
      uint32_t index = (flags & 1) != 0 ? value & 0x7FFF : value & 0x7F;
      if (whole && mine && index != 0) indices[found++] = index;
    }
  }
  // Entries cut short by the end of the box: those before still count.
  if (!whole) fail(Fault::Truncated, m.ipma.offset);
  // The first "ispe" among the primary item's properties, in the order of
  // association, found in one walk over "ipco" (whatever its length).
  uint32_t best = found;  // the association order of the "ispe" taken
  BoxWalker props = meta.children(m.ipco);
  BoxHeader prop;
  for (uint32_t n = 1; props.next(&prop) && best > 0; ++n) {
    if (prop.type != fourcc("ispe")) continue;
    uint32_t order = 0;
    while (order < best && indices[order] != n) ++order;
    if (order == best) continue;
    Input e = props.payload(prop);
    uint32_t v = 0, f = 0, w = 0, h = 0;
    if (!read_full_box_header(e, &v, &f) || !e.read_be32(&w) || !e.read_be32(&h)) {
      fail(Fault::Truncated, prop.offset);
      continue;
    }
    best = order;
    width_ = w;
    height_ = h;
    has_size_ = true;
  }
  return has_size_;
}

void HeifReader::read_grid_size(const MetaBoxes& m, uint32_t primary) {
  ItemLocation where;
  read_locations(m, primary, &where);
  std::string buffer;
  Input grid;
  if (!where.found || !item_bytes(where, &buffer, &grid)) return;
  // version, flags, rows - 1, columns - 1, then the output size in 16 or
  // 32 bits (flag 1).
  uint32_t version = 0, flags = 0, rows = 0, columns = 0;
  if (!grid.read_u8(&version) || !grid.read_u8(&flags) || !grid.read_u8(&rows) ||
      !grid.read_u8(&columns)) {
    return;
  }
  bool wide = (flags & 1) != 0;
  uint32_t w = 0, h = 0;
  if (!read_id(grid, wide, &w) || !read_id(grid, wide, &h)) return;
  width_ = w;
  height_ = h;
  has_size_ = true;
}

bool HeifReader::item_bytes(const ItemLocation& where, std::string* buffer, Input* bytes) {
  if (!where.whole || where.count == 0) return false;
  if (where.count == 1) {
    *bytes = file_.slice(where.extents[0].offset, where.extents[0].length);
    return true;
  }
  for (int i = 0; i < where.count; ++i) {
    const Extent& x = where.extents[i];
    if (x.length > MAX_EXIF_BYTES - buffer->size()) return false;
    Input part = file_.slice(x.offset, x.length);
    part.read_append(buffer, x.length);
  }
  *bytes = Input(reinterpret_cast<const unsigned char*>(buffer->data()), buffer->size());
  return true;
}

void HeifReader::read_exif(const ItemLocation& where) {
  std::string buffer;
  Input item;
  if (!item_bytes(where, &buffer, &item)) return;
  // The offset of the TIFF header from the end of this field.
  uint32_t skip = 0;
  if (!item.read_be32(&skip) || !item.skip(skip)) return;
  read_exif_tiff(ctx_, item.slice(item.tell(), item.remaining()));
}

// The size at the head of a "mini" box, in bits: version (2), nine flags,
// chroma subsampling (2), orientation (3), then a flag that chooses 15 or
// 7 bits for width - 1 and height - 1.
void HeifReader::read_mini(BoxWalker& top, const BoxHeader& mini) {
  Input p = top.payload(mini);
  unsigned char head[6] = {};  // bytes the box does not hold read as 0
  p.read(head, sizeof head);
  uint64_t bits = 0;
  for (unsigned char b : head) bits = (bits << 8) | b;
  bits <<= 16;  // the 48 bits at the top of 64
  int at = 0;
  auto take = [&](int n) {
    uint64_t v = (bits << at) >> (64 - n);
    at += n;
    return static_cast<uint32_t>(v);
  };
  take(2 + 9 + 2 + 3);
  int field = take(1) != 0 ? 15 : 7;
  int needed_bytes = (at + 2 * field + 7) / 8;
  if (mini.payload_size() < static_cast<uint64_t>(needed_bytes)) {
    fail(Fault::Truncated, mini.offset);
    return;
  }
  width_ = take(field) + 1;
  height_ = take(field) + 1;
  has_size_ = true;
}

}  // namespace

bool probe_heif(ProbeContext& ctx) {
  BoxWalker top(ctx.in.rewound());
  BoxHeader ftyp;
  if (!top.next(&ftyp) || ftyp.type != fourcc("ftyp") || ftyp.payload_size() < 8) return false;
  // The major brand and the compatible brands (whole ones only). A
  // low-overhead file names its coding brand in the minor version field,
  // which then counts as a compatible brand.
  Input payload = top.payload(ftyp);
  std::string list;
  payload.read_append(&list, 4);
  Brands brands;
  brands.major = be32(reinterpret_cast<const unsigned char*>(list.data()));
  if (brands.major != fourcc("mif3")) payload.skip(4);
  payload.read_append(&list, payload.remaining() / 4 * 4);
  brands.list = Input(reinterpret_cast<const unsigned char*>(list.data()), list.size());
  if (brands.first_of(HEIF_BRANDS) == 0) return false;

  uint32_t avif = brands.first_of(AVIF_BRANDS);
  uint32_t label = avif != 0 ? avif : brands.first_of(CODING_BRANDS);
  if (label == 0) label = brands.major;
  ctx.facts.format = avif != 0 ? Format::Avif : Format::Heif;
  ctx.report_name();
  char name[5] = {static_cast<char>(label >> 24), static_cast<char>(label >> 16),
                  static_cast<char>(label >> 8), static_cast<char>(label), '\0'};
  ctx.report_label(avif != 0 ? "AVIF(" : "HEIF(", std::string_view(name, 4), "):");

  ctx.facts.pass();
  HeifReader reader(ctx);
  reader.read(top);
  ctx.report_verdict();
  return true;
}
