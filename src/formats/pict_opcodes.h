// The opcode walk of a Macintosh PICT picture: the data length of every
// opcode of version 1 and version 2 pictures, so that a picture can be
// followed from its first opcode to its end-of-picture opcode.
#pragma once

#include <cstdint>

#include "core/fault.h"
#include "platform/input.h"

// Walks the opcodes from the reading position of `in`, which stands on the
// first opcode after the version opcode. Version 1 opcodes are one byte;
// version 2 opcodes are two bytes and start at even positions of `in` (the
// picture's first byte lies at an even position), so one pad byte follows
// data of odd length. Fault::None when the end-of-picture opcode is read
// inside `in`; otherwise the fault, with the offset in `in` of the opcode
// whose data runs past the end (length-past-end) or is inconsistent
// (size-out-of-range, unknown-opcode), or of the end of the bytes when they
// end before the end opcode (no-end-marker, truncated). Every opcode
// consumes at least one byte, so the walk ends with the bytes.
Fault walk_pict_opcodes(Input& in, int version, uint64_t* fault_offset);
