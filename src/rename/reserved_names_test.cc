/*
 * Checks the rules for the program's own names against fixed cases. A table of names, each under
 * POSIX or Windows syntax with the same counter and page bases, pins down which names count as
 * reserved, near misses included. Temporary names are checked in both directions between a process
 * id and a name, and for the forms that are refused. Text and picture headers check the content
 * test that guards removal.
 */
#include "rename/reserved_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PathSyntax;

// Every case uses the same two bases, so the expectations show how the suffixes, the digit counts
// and the Windows folding of case and trailing dots decide.
TEST(ReservedNames, ThePatternsOfTheProgramsOwnFiles) {
  const PathSyntax POSIX = PathSyntax::Posix, WINDOWS = PathSyntax::Windows;
  struct Case {
    std::string name;
    PathSyntax syntax;
    bool reserved;
  } cases[] = {
      {"diziv.CNT", POSIX, true},
      {"diziv.CNT.old", POSIX, true},
      {"diziv.CNT.lck", POSIX, true},
      {"diziv.CNT.tmp9000001", POSIX, true},
      {"diziv.CNT.tmp0", POSIX, true},
      {"diziv.html", POSIX, true},
      {"diziv.html.tmp12", POSIX, true},
      {"U20261213143007.BAT", POSIX, true},
      {"U20261213143007.sh", POSIX, true},
      // Near misses are pictures' names.
      {"diziv.CNT.tmp", POSIX, false},
      {"diziv.CNT.tmp12.png", POSIX, false},
      {"diziv.CNT.tmpx", POSIX, false},
      {"diziv.CNT.old.png", POSIX, false},
      {"diziv.CNT.png", POSIX, false},
      {"xdiziv.CNT", POSIX, false},
      {"diziv.html.tmp", POSIX, false},
      {"diziv.html.old", POSIX, false},
      {"U2026121314300.sh", POSIX, false},  // 13 digits
      {"U202612131430071.sh", POSIX, false},
      {"U20261213143007.sh.png", POSIX, false},
      {"U2026121314300x.BAT", POSIX, false},
      // POSIX compares bytes.
      {"DIZIV.cnt", POSIX, false},
      {"diziv.CNT.", POSIX, false},
      {"u20261213143007.bat", POSIX, false},
      {"U20261213143007.SH", POSIX, false},
      // Windows: any letter case, dots and blanks at the end dropped.
      {"DIZIV.cnt", WINDOWS, true},
      {"diziv.CNT. .", WINDOWS, true},
      {"Diziv.Cnt.Tmp42 ", WINDOWS, true},
      {"DIZIV.HTML.", WINDOWS, true},
      {"u20261213143007.bat", WINDOWS, true},
      {"U20261213143007.SH...", WINDOWS, true},
      {"diziv.CNT.png", WINDOWS, false},
      {"diziv .CNT", WINDOWS, false},
  };
  // The message gives the syntax too, because the same name appears under both with different
  // results.
  for (const Case& c : cases)
    EXPECT_EQ(is_reserved_name(c.name, "diziv.CNT", "diziv.html", c.syntax), c.reserved)
        << c.name << (c.syntax == WINDOWS ? " (Windows)" : " (POSIX)");
}

// A name built by temporary_name gives its process id back through temporary_process_id.
TEST(ReservedNames, TemporariesAreNamedAfterTheirProcess) {
  EXPECT_EQ(temporary_name("diziv.CNT", 1234), "diziv.CNT.tmp1234");
  EXPECT_EQ(temporary_process_id("diziv.CNT.tmp1234", "diziv.CNT"), 1234);
  EXPECT_EQ(temporary_process_id("zuveve.html.tmp7", "zuveve.html"), 7);
  // Each of these gives -1: no digits, a digit run ending in a letter, a sign, 19 digits (past the
  // 18-digit limit), the bare base, and another base.
  for (const char* name : {"diziv.CNT.tmp", "diziv.CNT.tmp12a", "diziv.CNT.tmp-1",
                           "diziv.CNT.tmp1234567890123456789", "diziv.CNT", "x.CNT.tmp1"})
    EXPECT_EQ(temporary_process_id(name, "diziv.CNT"), -1) << name;
}

// Text passes, including tabs, CR, LF and bytes above 0x7F. Each picture header holds a NUL or
// another control byte, so it fails.
TEST(ReservedNames, TemporaryContentIsNoPicture) {
  for (std::string text : {std::string(), std::string("\"%n.%e\"\t\"-\"\t000007\t\r\n"),
                           std::string("<HTML>\n<HEAD>\n<TITLE>zuveve</TITLE>\n"),
                           std::string("\"\x95\x5c%n\"\t000001\t// \x89\xe6\r\n")})
    EXPECT_TRUE(is_temporary_content(text)) << text;
  // The first bytes of every picture format hold a NUL or a control byte.
  const std::string pictures[] = {
      std::string("\x89PNG\r\n\x1a\n", 8),
      std::string("\x8aMNG\r\n\x1a\n", 8),
      std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10),
      std::string("GIF89a\x41\x41\x41\x41\xf7\x41\x41", 13) + "," + std::string(1, '\0'),
      std::string("BM\x3a\x41\x41\x41\x00\x00", 8),
      std::string("II*\x00", 4),
      std::string("MM\x00*", 4),
      std::string("\x0a\x05\x01\x08", 4),
      std::string("MAKI02  CPU NAME  comment\x1a", 26),
      std::string("gimp xcf v011\x00", 14),
      std::string(522, '\0'),
  };
  // Only the first four bytes go into the failure message, since the rest may be binary.
  for (const std::string& picture : pictures)
    EXPECT_FALSE(is_temporary_content(picture)) << picture.substr(0, 4);
}

}  // namespace
