// The reader of every other JPEG: SOI and any marker, offered the file
// after the JFIF, JFXX and Exif readers; see probe.h for the contract.
#pragma once

#include "formats/probe.h"

bool probe_other_jpeg(ProbeContext& ctx);
