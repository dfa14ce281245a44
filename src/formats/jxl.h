// The JPEG XL reader; see probe.h for the contract.
#pragma once

#include "formats/probe.h"

bool probe_jxl(ProbeContext& ctx);
