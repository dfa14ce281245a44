#include "formats/probe.h"

bool probe_bmp(ProbeContext&) { return false; }
