#include "formats/probe.h"

bool probe_gif(ProbeContext&) { return false; }
