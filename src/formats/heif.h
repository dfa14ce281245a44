// The HEIF and AVIF reader; see probe.h for the contract.
#pragma once

#include "formats/probe.h"

bool probe_heif(ProbeContext& ctx);
