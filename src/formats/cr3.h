// The Canon CR3 reader; see probe.h for the contract.
#pragma once

#include "formats/probe.h"

bool probe_cr3(ProbeContext& ctx);
