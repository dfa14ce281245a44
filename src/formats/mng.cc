#include "formats/probe.h"

bool probe_mng(ProbeContext&) { return false; }
