#include "formats/ifd.h"

namespace {

constexpr uint64_t ENTRY_SIZE = 12;

// The number of entries that the block holds whole, at most its count.
uint64_t usable_entries(const IfdRecord& record) {
  if (record.count <= 0 || record.data.size() < 2) return 0;
  uint64_t whole = (record.data.size() - 2) / ENTRY_SIZE;
  uint64_t stated = static_cast<uint64_t>(record.count);
  return stated < whole ? stated : whole;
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
    case FieldType::Double: return 8;
  }
  return 0;  // a number that is not a type
}

bool ifd_value_out_of_line(FieldType type, uint32_t count) {
  int32_t n = static_cast<int32_t>(count);
  switch (ifd_type_unit(type)) {
    case 1: return n > 4;
    case 2: return n > 2;
    case 4: return n > 1;
    case 8: return true;
    default: return false;
  }
}

void load_ifd(const ByteReaderState& state, IfdRecord& record, uint32_t position) {
  record.offset = position;
  uint32_t n = 0;
  state.get_u16_at(position, &n);
  record.count = static_cast<int32_t>(n);
  record.data = state.view_from(position);

  // The out-of-line values that the entries announce.
  uint64_t extra = 0;
  uint64_t entries = usable_entries(record);
  for (uint64_t i = 0; i < entries; ++i) {
    unsigned char entry[ENTRY_SIZE];
    Input e = record.data.slice(static_cast<size_t>(2 + ENTRY_SIZE * i), ENTRY_SIZE);
    e.read_exact(entry, ENTRY_SIZE);
    FieldType type = static_cast<FieldType>(state.get_u16(entry + 2));
    uint32_t count = state.get_u32(entry + 4);
    if (ifd_value_out_of_line(type, count)) extra += uint64_t{count} * ifd_type_unit(type);
  }
  uint64_t next_position = uint64_t{position} + 2 + ENTRY_SIZE * n;
  state.get_u32_at(next_position, &record.next);

  record.size = 6 + ENTRY_SIZE * n + extra;
  if (record.size < record.data.size()) {
    record.data = record.data.slice(0, static_cast<size_t>(record.size));
  }
}

size_t find_ifd_entry(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                      FieldType* type, uint32_t* count, uint64_t* value_position) {
  uint64_t entries = usable_entries(record);
  for (uint64_t i = 0; i < entries; ++i) {
    size_t at = static_cast<size_t>(2 + ENTRY_SIZE * i);
    unsigned char entry[ENTRY_SIZE];
    Input e = record.data.slice(at, ENTRY_SIZE);
    e.read_exact(entry, ENTRY_SIZE);
    if (static_cast<TiffTag>(state.get_u16(entry)) != tag) continue;
    FieldType entry_type = static_cast<FieldType>(state.get_u16(entry + 2));
    uint32_t entry_count = state.get_u32(entry + 4);
    if (type) *type = entry_type;
    if (count) *count = entry_count;
    if (value_position && ifd_type_unit(entry_type) != 0) {
      *value_position = ifd_value_out_of_line(entry_type, entry_count)
                            ? uint64_t{state.get_u32(entry + 8)}
                            : uint64_t{record.offset} + at + 8;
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
    default: break;
  }
  return true;
}

bool ifd_value_bytes(const IfdRecord& record, const ByteReaderState& state, TiffTag tag,
                     Input* bytes) {
  FieldType type{};
  uint32_t count = 0;
  uint64_t position = 0;
  if (find_ifd_entry(record, state, tag, &type, &count, &position) == 0) return false;
  unsigned unit = ifd_type_unit(type);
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
  size_t end = scan.find(0) ? scan.tell() : bytes.size();
  text->clear();
  bytes.read_append(text, end);
  return true;
}

void report_text_tags(const ProbeContext& ctx, const IfdRecord& record,
                      const ByteReaderState& state) {
  struct TextTag {
    TiffTag tag;
    const char* label;
  };
  static constexpr TextTag TEXT_TAGS[] = {
      {TiffTag::Make, "Make: ["},
      {TiffTag::Model, "Model: ["},
      {TiffTag::Artist, "Artist: ["},
      {TiffTag::Copyright, "Copyright: ["},
      {TiffTag::ImageDescription, "ImageDescription: ["},
      {TiffTag::DocumentName, "DocumentName: ["},
  };
  for (const TextTag& t : TEXT_TAGS) {
    std::string text;
    if (!ifd_text(record, state, t.tag, &text)) continue;
    ctx.report("%s", t.label);
    ctx.report_bytes(std::string_view(text.c_str()));  // up to a zero byte
    ctx.report("] ");
  }
}
