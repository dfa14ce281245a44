#include "formats/probe.h"

bool probe_mag(ProbeContext&) { return false; }
