// zarizo over the MNG, PICT and PCX sample pictures and damaged copies.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "program_runner.h"

// Each sample is copied into a scratch directory and zarizo runs once over all three names, so the
// expected output lists them in argument order, one line per file.
TEST(ZarizoMngPictPcx, ReportsSamples) {
  ScratchDir dir;
  for (const char* name : {"sample.mng", "sample.pct", "sample.pcx"}) {
    std::string bytes = read_sample(name);
    // An empty read means the sample could not be found; stopping here keeps an empty file from
    // being written and reported.
    ASSERT_FALSE(bytes.empty()) << name;
    dir.write(name, bytes);
  }
  ProgramResult r =
      run_program_as("zarizo", {"sample.mng", "sample.pct", "sample.pcx"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "sample.mng:\tMNG:\t4x4\t0-bit grayscale non-interlaced OK\n"
            "sample.pct:\tMacintosh PICT:\tVersion 0x001102ff\t64x4pixels\tOK\n"
            "sample.pcx:\tPC Paintbrush image:\tZSoftPCX\t8x4pixels\t8bits\tOK\n");
  EXPECT_EQ(r.err, "");
}

// Samples cut short or followed by other bytes carry their signature but
// not their end: BAD.
TEST(ZarizoMngPictPcx, DamagedCopiesAreReportedBad) {
  ScratchDir dir;
  const std::string mng = read_sample("sample.mng"), pct = read_sample("sample.pct");
  ASSERT_FALSE(mng.empty());
  ASSERT_FALSE(pct.empty());
  // Appending bytes keeps the MNG signature and header intact, so the line matches the sample's
  // except that it ends in BAD.
  dir.write("appended.mng", mng + "junk");
  dir.write("cut.mng", mng.substr(0, mng.size() - 1));
  dir.write("cut.pct", pct.substr(0, pct.size() - 1));
  // A 20-byte cut still leaves the header readable: the line keeps the version and 64x4pixels, and
  // only the verdict changes.
  dir.write("pixels-cut.pct", pct.substr(0, pct.size() - 20));
  ProgramResult r = run_program_as(
      "zarizo", {"appended.mng", "cut.mng", "cut.pct", "pixels-cut.pct"}, dir.path());
  // BAD is a verdict in the report line, not a failure of the run: the exit code stays 0 and
  // standard error stays empty.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "appended.mng:\tMNG:\t4x4\t0-bit grayscale non-interlaced BAD\n"
            "cut.mng:\tMNG:\t4x4\t0-bit grayscale non-interlaced BAD\n"
            "cut.pct:\tMacintosh PICT:\tVersion 0x001102ff\t64x4pixels\tBAD\n"
            "pixels-cut.pct:\tMacintosh PICT:\tVersion 0x001102ff\t64x4pixels\tBAD\n");
  EXPECT_EQ(r.err, "");
}
