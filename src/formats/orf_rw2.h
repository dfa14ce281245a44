// The reader of the Olympus ORF and Panasonic RW2 camera RAW files; see
// probe.h for the contract.
#pragma once

#include "formats/probe.h"

bool probe_orf_rw2(ProbeContext& ctx);
