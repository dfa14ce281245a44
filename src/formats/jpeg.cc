#include "formats/probe.h"

bool probe_jpeg(ProbeContext&) { return false; }
