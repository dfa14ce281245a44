// The Fujifilm RAF reader; see probe.h for the contract.
#pragma once

#include "formats/probe.h"

bool probe_raf(ProbeContext& ctx);
