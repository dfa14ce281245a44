// The opcode walk of a Macintosh PICT picture: the data length of every
// opcode of version 1 and version 2 pictures, so that a picture can be
// followed from its first opcode to its end-of-picture opcode.
#pragma once

#include "formats/input.h"

// Walks the opcodes from the reading position of `in`, which stands on the
// first opcode after the version opcode. Version 1 opcodes are one byte;
// version 2 opcodes are two bytes and start at even positions of `in` (the
// picture's first byte lies at an even position), so one pad byte follows
// data of odd length. True when the end-of-picture opcode is read inside
// `in`; false when an opcode's data runs past the end, is inconsistent, or
// the bytes end before the end opcode. Every opcode consumes at least one
// byte, so the walk ends with the bytes.
bool walk_pict_opcodes(Input& in, int version);
