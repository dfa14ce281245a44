#include "formats/probe.h"

bool probe_exif(ProbeContext&) { return false; }
