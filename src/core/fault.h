// Why a reader gave a file the verdict BAD: the first fault it met, as one
// of a fixed list of reasons. Each reason has a stable text id that the
// program's machine-readable output will carry, so ids are never renamed or
// reused; new reasons are added at the end of the list.
//
// A reader records the fault together with the file offset where it met
// it: the first byte of the structure (chunk, segment, block, opcode,
// field) that is at fault, or for a structure that never comes (a missing
// end marker) the offset where it should have stood.
#pragma once

#include <string_view>

enum class Fault {
  None,            // the verdict is OK
  Truncated,       // the file ends inside a structure of fixed size
  NoEndMarker,     // the data ends without the marker that closes it
  BadHeader,       // a header is missing a part or holds a value it may not
  BadSignature,    // an identifying text inside the file is not the expected one
  LengthPastEnd,   // a stated length runs past the end of the file
  BadOffset,       // a stated position lies outside the file or its area
  BadOrder,        // a chunk or segment stands where it may not
  BadCrc,          // a check value does not match the data
  UnknownOpcode,   // an opcode or pattern kind that the format does not define
  SizeOutOfRange,  // a size or length beyond what the format allows
  TrailingData,    // bytes after the end marker where none may be
  UnknownBlock,    // a block introducer or extension label that is not defined
  BadValue,        // a field's value the format does not allow where it stands
  BadDimensions,   // edges or frame that end before they begin
  BadMarker,       // bytes where a marker must stand that are not one
  // Boxes of the ISO base media format.
  LimitExceeded,  // nesting, items or extents beyond what the reader follows
};

// The stable text id of a reason ("truncated", "no-end-marker", ...); "none"
// for Fault::None.
std::string_view fault_id(Fault fault);
