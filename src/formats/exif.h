// The JPEG with an Exif header reader; see probe.h for the contract.
#pragma once

#include "formats/probe.h"

bool probe_exif(ProbeContext& ctx);
