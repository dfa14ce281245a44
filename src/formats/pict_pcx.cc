#include "formats/probe.h"

bool probe_pict(ProbeContext&) { return false; }
bool probe_pcx(ProbeContext&) { return false; }
