// The Macintosh PICT and PCX readers; see probe.h for the contract.
#pragma once

#include "formats/probe.h"

bool probe_pict(ProbeContext& ctx);
bool probe_pcx(ProbeContext& ctx);
