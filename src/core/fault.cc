/*
 * Gives each Fault its stable text id for the machine-readable output, one distinct string per
 * reason. The switch has no default, so every enumerator needs its own case here.
 */
#include "core/fault.h"

std::string_view fault_id(Fault fault) {
  switch (fault) {
    case Fault::None: return "none";
    case Fault::Truncated: return "truncated";
    case Fault::NoEndMarker: return "no-end-marker";
    case Fault::BadHeader: return "bad-header";
    case Fault::BadSignature: return "bad-signature";
    case Fault::LengthPastEnd: return "length-past-end";
    case Fault::BadOffset: return "bad-offset";
    case Fault::BadOrder: return "bad-order";
    case Fault::BadCrc: return "bad-crc";
    case Fault::UnknownOpcode: return "unknown-opcode";
    case Fault::SizeOutOfRange: return "size-out-of-range";
    case Fault::TrailingData: return "trailing-data";
    case Fault::UnknownBlock: return "unknown-block";
    case Fault::BadValue: return "bad-value";
    case Fault::BadDimensions: return "bad-dimensions";
    case Fault::BadMarker: return "bad-marker";
    case Fault::LimitExceeded: return "limit-exceeded";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer; it then
  // reads as "none".
  return "none";
}
