#include "formats/probe.h"

bool probe_xcf(ProbeContext&) { return false; }
