/*
 * Reads TIFF and BigTIFF image file directories from a ByteReaderState's area and looks tags up in
 * them. load_ifd fills an IfdRecord with the entry count, a view of the directory block, the next
 * directory's position and a size that includes the out-of-line values. The lookups then scan only
 * the entries that the block holds whole. find_ifd_entry is the shared step: it finds a tag's
 * entry and works out where the value lies. ifd_number, ifd_unsigned_at, ifd_value_bytes and
 * ifd_text read the value from there, and report_text_tags shows a fixed list of text tags through
 * ifd_text.
 */
#include "formats/ifd.h"

namespace {

// The number of entries that the block holds whole, at most its count.
uint64_t usable_entries(const IfdRecord& record) {
  uint64_t head = ifd_count_size(record.big);
  // A count of 0, or a block too short for the count field, gives no entries.
  if (record.count <= 0 || record.data.size() < head) return 0;
  // Example: a classic block of 40 bytes with a count of 5 holds (40 - 2) / 12 = 3 whole entries,
  // so 3 is used.
  uint64_t whole = (record.data.size() - head) / ifd_entry_size(record.big);
  uint64_t stated = static_cast<uint64_t>(record.count);
  return stated < whole ? stated : whole;
}

// An entry's type and count; a BigTIFF count beyond 32 bits reads as
// 2^32-1.
void entry_type_count(const ByteReaderState& state, bool big, const unsigned char* entry,
                      FieldType* type, uint32_t* count) {
  *type = static_cast<FieldType>(state.get_u16(entry + 2));
  // In both layouts the type sits at byte 2 and the count at byte 4. The count is 4 bytes wide in
  // classic entries and 8 in BigTIFF ones.
  if (!big) {
    *count = state.get_u32(entry + 4);
    return;
  }
  uint64_t n = state.get_u64(entry + 4);
  *count = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

// Whether a value lies outside its entry: beyond the 4 bytes of a classic
// entry (counts compared as signed numbers) or the 8 of a BigTIFF one.
bool out_of_line(bool big, FieldType type, uint32_t count) {
  if (!big) return ifd_value_out_of_line(type, count);
  // The product is taken in 64 bits, so a count of 2^32-1 with an 8-byte unit cannot wrap.
  return uint64_t{count} * ifd_type_unit(type) > 8;
}

}  // namespace

unsigned ifd_type_unit(FieldType type) {
  switch (type) {
    case FieldType::Byte:
    case FieldType::Ascii:
    case FieldType::SByte:
    case FieldType::Undefined: return 1;
    case FieldType::Short:
    case FieldType::SShort: return 2;
    case FieldType::Long:
    case FieldType::SLong:
    case FieldType::Float: return 4;
    case FieldType::Rational:
    case FieldType::SRational:
    case FieldType::Double:
    case FieldType::Long8:
    case FieldType::SLong8:
    case FieldType::Ifd8: return 8;
    // Not counted as a type: its values have always been missing.
    case FieldType::Ifd: return 0;
  }
  return 0;  // a number that is not a type
}

bool ifd_value_out_of_line(FieldType type, uint32_t count) {
  // Read as signed, counts of 2^31 or more turn negative, so for 1-, 2- and 4-byte units they
  // count as inline; 8-byte units never fit a classic entry.
  int32_t n = static_cast<int32_t>(count);
  switch (ifd_type_unit(type)) {
    case 1: return n > 4;
    case 2: return n > 2;
    case 4: return n > 1;
    case 8: return true;
    default: return false;
  }
}

void load_ifd(const ByteReaderState& state, IfdRecord& record, uint64_t position, bool big) {
  record.offset = position;
  record.big = big;
  uint64_t n = 0;
  if (big) {
    state.get_u64_at(position, &n);
  } else {
    uint32_t n16 = 0;
    state.get_u16_at(position, &n16);
    n = n16;
  }
  constexpr uint64_t MAX_COUNT = 0xFFFF;
  record.stated = n;
  // The capped count limits the entries looked at. For example, a BigTIFF count of 70000 keeps
  // stated at 70000 but looks at only 65535 entries.
  record.count = static_cast<int32_t>(n < MAX_COUNT ? n : MAX_COUNT);
  // The block runs from the directory to the end of the area, and is cut to the directory's size
  // below.
  record.data = state.view_from(position);

  // The out-of-line values that the entries announce.
  const uint64_t head = ifd_count_size(big), entry_size = ifd_entry_size(big);
  uint64_t extra = 0;
  uint64_t entries = usable_entries(record);
  for (uint64_t i = 0; i < entries; ++i) {
    // 20 bytes holds the larger BigTIFF entry.
    unsigned char entry[20];
    Input e = record.data.slice(static_cast<size_t>(head + entry_size * i), entry_size);
    e.read_exact(entry, entry_size);
    FieldType type{};
    uint32_t count = 0;
    entry_type_count(state, big, entry, &type, &count);
    // Example: a classic entry of 10 SHORTs adds 20 bytes, while a single LONG fits in the entry
    // and adds nothing.
    if (out_of_line(big, type, count)) extra += uint64_t{count} * ifd_type_unit(type);
  }
  // Counts beyond what the area could hold leave the sums far from wrapping.
  uint64_t stated = n < (uint64_t{1} << 40) ? n : (uint64_t{1} << 40);
  // The next position follows the stated entries, not the capped ones. Example: a classic count of
  // 3 at position 8 puts it at 8 + 2 + 36 = 46.
  uint64_t next_position = position + head + entry_size * stated;
  if (big) {
    state.get_u64_at(next_position, &record.next);
  } else {
    uint32_t next = 0;
    state.get_u32_at(next_position, &next);
    record.next = next;
  }

  // Example: classic, 3 entries and one 20-byte out-of-line value give 2 + 36 + 4 + 20 = 62.
  record.size = head + entry_size * stated + (big ? 8 : 4) + extra;
  // The block is cut only when the area holds more; otherwise it keeps whatever the area has.
  if (record.size < record.data.size()) {
    record.data = record.data.slice(0, static_cast<size_t>(record.size));
  }
}

size_t find_ifd_entry(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                      FieldType* type, uint32_t* count, uint64_t* value_position) {
  const uint64_t head = ifd_count_size(record.big), entry_size = ifd_entry_size(record.big);
  uint64_t entries = usable_entries(record);
  for (uint64_t i = 0; i < entries; ++i) {
    // at is never below the count field's size, so a found entry never returns 0, which stands for
    // absent.
    size_t at = static_cast<size_t>(head + entry_size * i);
    unsigned char entry[20];
    Input e = record.data.slice(at, entry_size);
    e.read_exact(entry, entry_size);
    if (static_cast<TiffTag>(state.get_u16(entry)) != tag) continue;
    FieldType entry_type{};
    uint32_t entry_count = 0;
    entry_type_count(state, record.big, entry, &entry_type, &entry_count);
    if (type) *type = entry_type;
    if (count) *count = entry_count;
    // Types with unit 0, such as Ifd, leave the value position unwritten.
    if (value_position && ifd_type_unit(entry_type) != 0) {
      // The value field follows the tag, type and count, at byte 8 in a classic entry and at byte
      // 12 in a BigTIFF one. An inline value lies there; otherwise the field holds the value's
      // position.
      uint64_t field = record.big ? 12 : 8;
      *value_position = !out_of_line(record.big, entry_type, entry_count)
                            ? record.offset + at + field
                        : record.big ? state.get_u64(entry + field)
                                     : uint64_t{state.get_u32(entry + field)};
    }
    return at;
  }
  return 0;
}

bool ifd_number(const IfdRecord& record, const ByteReaderState& state, TiffTag tag, int32_t* value,
                uint32_t* count) {
  FieldType type{};
  uint32_t n = 0;
  uint64_t position = 0;
  *value = 0;
  if (count) *count = 0;
  if (find_ifd_entry(record, state, tag, &type, &n, &position) == 0) return false;
  if (count) *count = n;
  uint32_t v = 0;
  switch (type) {
    case FieldType::Short:
      state.get_u16_at(position, &v);
      *value = static_cast<int32_t>(v);
      break;
    case FieldType::SShort:
      state.get_u16_at(position, &v);
      *value = static_cast<int16_t>(v);
      break;
    case FieldType::Long:
    case FieldType::SLong:
      state.get_u32_at(position, &v);
      *value = static_cast<int32_t>(v);
      break;
    case FieldType::Long8:
    case FieldType::SLong8:
    case FieldType::Ifd8: {
      uint64_t v64 = 0;
      state.get_u64_at(position, &v64);
      *value = static_cast<int32_t>(static_cast<uint32_t>(v64));
      break;
    }
    // Other types are found but give 0, and the result is still true.
    default: break;
  }
  return true;
}

bool ifd_unsigned_at(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                     uint32_t index, uint64_t* value) {
  FieldType type{};
  uint32_t count = 0;
  uint64_t position = 0;
  *value = 0;
  if (find_ifd_entry(record, state, tag, &type, &count, &position) == 0) return false;
  // The index is checked against the entry's count as find_ifd_entry gives it.
  if (index >= count) return false;
  unsigned unit = 0;
  switch (type) {
    case FieldType::Short: unit = 2; break;
    case FieldType::Long: unit = 4; break;
    case FieldType::Long8:
    case FieldType::Ifd8: unit = 8; break;
    case FieldType::Ifd: {
      // Positions as LONG values; the type is not counted by
      // find_ifd_entry, so the value field is read here.
      unit = 4;
      uint64_t field = record.big ? 12 : 8;
      size_t at = find_ifd_entry(record, state, tag, nullptr, nullptr, nullptr);
      // The values lie inline when count x 4 fits the value field: one LONG in a classic entry,
      // two in a BigTIFF one.
      bool inside = uint64_t{count} * 4 <= (record.big ? 8u : 4u);
      if (inside) {
        position = record.offset + at + field;
      } else {
        Input entry = record.data.slice(at + field, record.big ? 8 : 4);
        unsigned char f[8] = {0};
        // The position comes from the block's copy of the value field and fails when the block
        // does not hold it.
        if (!entry.read_exact(f, record.big ? 8 : 4)) return false;
        position = record.big ? state.get_u64(f) : state.get_u32(f);
      }
      break;
    }
    default: return false;
  }
  // Example: LONG values at position 100 and index 2 read 4 bytes at 108.
  uint64_t at = position + uint64_t{index} * unit;
  if (unit == 2 || unit == 4) {
    uint32_t v = 0;
    if (!(unit == 2 ? state.get_u16_at(at, &v) : state.get_u32_at(at, &v))) return false;
    *value = v;
    return true;
  }
  return state.get_u64_at(at, value);
}

bool ifd_value_bytes(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                     Input* bytes) {
  FieldType type{};
  uint32_t count = 0;
  uint64_t position = 0;
  if (find_ifd_entry(record, state, tag, &type, &count, &position) == 0) return false;
  unsigned unit = ifd_type_unit(type);
  // Ifd and numbers that are not a type have no value that can be located.
  if (unit == 0) return false;
  // A value that starts outside the area is missing; only an empty one may
  // start at its very end.
  uint64_t base = state.buffer_base;
  if (position < base || position - base > state.buffer.size()) return false;
  if (position - base == state.buffer.size() && count != 0) return false;
  Input from = state.view_from(position);
  uint64_t length = uint64_t{count} * unit;
  *bytes = from.slice(0, length < from.size() ? static_cast<size_t>(length) : from.size());
  return true;
}

bool ifd_text(const IfdRecord& record, const ByteReaderState& state, TiffTag tag, std::string* text,
              bool ascii_only) {
  FieldType type{};
  if (find_ifd_entry(record, state, tag, &type, nullptr, nullptr) == 0) return false;
  if (ascii_only && type != FieldType::Ascii) return false;
  Input bytes;
  if (!ifd_value_bytes(record, state, tag, &bytes)) return false;
  Input scan = bytes.rewound();
  // The text ends at the first zero byte, or takes the whole value when it has none.
  size_t end = scan.find(0) ? scan.tell() : bytes.size();
  text->clear();
  bytes.read_append(text, end);
  return true;
}

void report_text_tags(const ProbeContext& ctx, const IfdRecord& record,
                      const ByteReaderState& state) {
  struct TextTag {
    TiffTag tag;
    const char* name;
  };
  static constexpr TextTag TEXT_TAGS[] = {
      {TiffTag::Make, "Make"},
      {TiffTag::Model, "Model"},
      {TiffTag::Artist, "Artist"},
      {TiffTag::Copyright, "Copyright"},
      {TiffTag::ImageDescription, "ImageDescription"},
      {TiffTag::DocumentName, "DocumentName"},
  };
  // Each tag present as ASCII is shown as "Name: [text] " and kept under its name, in the order of
  // the table.
  for (const TextTag& t : TEXT_TAGS) {
    std::string text;
    if (!ifd_text(record, state, t.tag, &text)) continue;
    std::string_view shown(text.c_str());  // up to a zero byte
    ctx.report("%s: [", t.name);
    ctx.report_bytes(shown);
    ctx.report("] ");
    ctx.keep_item(t.name, shown);
  }
}
