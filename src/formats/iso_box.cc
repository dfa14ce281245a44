#include "formats/iso_box.h"

bool BoxWalker::stop(Fault fault, uint64_t offset) {
  if (fault_ == Fault::None) {
    fault_ = fault;
    fault_offset_ = offset;
  }
  pos_ = end_;
  return false;
}

bool BoxWalker::next(BoxHeader* box) {
  if (fault_ != Fault::None || pos_ >= end_) return false;
  uint64_t left = end_ - pos_;
  Input in = file_.slice(pos_, left);
  unsigned char head[8];
  if (!in.read_exact(head, sizeof head)) {
    // Too few bytes for a header: at the top level zeros may pad the file.
    if (top_) {
      Input rest = file_.slice(pos_, left);
      for (int c = rest.getc(); c >= 0; c = rest.getc()) {
        if (c != 0) return stop(Fault::Truncated, pos_);
      }
      pos_ = end_;
      return false;
    }
    return stop(Fault::SizeOutOfRange, pos_);  // the box ends inside a header
  }
  uint64_t size = be32(head);
  uint32_t type = be32(head + 4);
  uint32_t header_size = 8;
  if (size == 1) {
    uint32_t high = 0, low = 0;
    if (!in.read_be32(&high) || !in.read_be32(&low)) return stop(Fault::Truncated, pos_);
    size = (uint64_t{high} << 32) | low;
    header_size = 16;
  } else if (size == 0) {
    if (top_ && type == 0) {
      // Zero bytes after the last box are padding, not a box.
      Input rest = file_.slice(pos_, left);
      for (int c = rest.getc(); c >= 0; c = rest.getc()) {
        if (c != 0) return stop(Fault::SizeOutOfRange, pos_);
      }
      pos_ = end_;
      return false;
    }
    size = left;  // to the end of the area
  }
  if (type == fourcc("uuid")) {
    if (!in.read_exact(box->uuid, sizeof box->uuid)) return stop(Fault::Truncated, pos_);
    header_size += 16;
  }
  if (size < header_size) return stop(Fault::SizeOutOfRange, pos_);
  if (size > left) {
    // Past the end of the file, or past the box that holds it.
    return stop(top_ ? Fault::LengthPastEnd : Fault::SizeOutOfRange, pos_);
  }
  box->type = type;
  box->offset = pos_;
  box->size = size;
  box->header_size = header_size;
  pos_ += size;
  return true;
}

BoxWalker BoxWalker::children(const BoxHeader& box, uint64_t skip) const {
  BoxWalker inner(file_, box.payload_offset() + skip, box.end(), depth_ + 1, false);
  if (depth_ + 1 > MAX_BOX_DEPTH) {
    inner.stop(Fault::LimitExceeded, box.offset);
  } else if (skip > box.payload_size()) {
    inner.stop(Fault::Truncated, box.offset);
  }
  return inner;
}

bool read_full_box_header(Input& payload, uint32_t* version, uint32_t* flags) {
  uint32_t word = 0;
  bool ok = payload.read_be32(&word);
  *version = word >> 24;
  *flags = word & 0xFFFFFF;
  return ok;
}
