#include "formats/probe.h"

bool probe_tiff(ProbeContext&) { return false; }
