// Runs a probe over bytes built in a test and captures its report.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "core/options.h"
#include "formats/probe.h"
#include "platform/testing.h"

struct ProbeRun {
  bool taken = false;
  std::string report;
  PictureFacts entry;
};

// In Info mode the probe builds its report and examines what it reports;
// in the other modes it only finds the facts.
inline ProbeRun run_probe(ProbeFunction probe, const std::string& bytes, Mode mode = Mode::Info,
                          const std::string& name = "t") {
  ProbeRun run;
  Report report;
  // A copy of exactly the input's size, so that an over-read is caught.
  unsigned char* copy = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  bool info = mode == Mode::Info;
  ProbeContext ctx{Input(copy, bytes.size()), name, run.entry, info ? &report : nullptr, info};
  run.taken = probe(ctx);
  run.report = report.joined();
  if (run.taken) {
    // A BAD verdict always comes with the fault that gave it, OK with none.
    EXPECT_EQ(run.entry.status == Verdict::Bad, run.entry.fault != Fault::None)
        << fault_id(run.entry.fault) << " at " << run.entry.fault_offset;
  }
  std::free(copy);
  return run;
}

// The verdict that a reader's fault gives.
inline Verdict verdict_of(Fault fault) { return fault == Fault::None ? Verdict::Ok : Verdict::Bad; }

// Faults print as their ids in test messages.
inline void PrintTo(Fault fault, std::ostream* os) { *os << fault_id(fault); }

// Big- and little-endian bytes for building fixtures.
inline std::string be32s(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
inline std::string be16s(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
inline std::string le32s(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
inline std::string le16s(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

using platform::testing::have_cp932;
using platform::testing::sjis;
