/*
 * Checks the path helpers against tables of inputs and expected results, and each failure message
 * names its input. The Shift-JIS cases put a character whose second byte is 0x5C into paths,
 * patterns and texts. The same bytes are then run under UTF-8 or single-byte encodings to show
 * where byte-wise handling differs.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

using platform::Encoding;
using platform::PathSyntax;

// "表" in Shift-JIS: its second byte is "\\".
const std::string HYOU = "\x95\x5c";

// Under UTF-8, HYOU + ".png" splits after 0x95, since 0x5C is a character of its own there; under
// Shift-JIS it stays whole. In "\x95/a.png" the '/' is no valid trail byte, so 0x95 stands alone
// and the slash separates.
TEST(Paths, SplitsAtTheLastSeparatorOfTheSystem) {
  const PathSyntax POSIX = PathSyntax::Posix, WINDOWS = PathSyntax::Windows;
  struct Case {
    std::string path;
    PathSyntax syntax;
    Encoding encoding;
    std::string dir, file;
  } cases[] = {
      {"a.jpg", WINDOWS, Encoding::Utf8, "", "a.jpg"},
      {"dir\\sub\\a.jpg", WINDOWS, Encoding::Utf8, "dir/sub", "a.jpg"},
      {"dir/sub/a.jpg", WINDOWS, Encoding::Utf8, "dir/sub", "a.jpg"},
      {"dir\\sub/a.jpg", WINDOWS, Encoding::Utf8, "dir/sub", "a.jpg"},
      {"/a.jpg", WINDOWS, Encoding::Utf8, "/", "a.jpg"},
      {"\\a.png", WINDOWS, Encoding::ShiftJis, "/", "a.png"},
      {"sub/", WINDOWS, Encoding::Utf8, "sub", ""},
      // In Shift-JIS a 0x5C second byte separates nothing.
      {HYOU + ".png", WINDOWS, Encoding::ShiftJis, "", HYOU + ".png"},
      {HYOU + "\\" + HYOU + ".png", WINDOWS, Encoding::ShiftJis, HYOU, HYOU + ".png"},
      {"d" + HYOU + "\\x", WINDOWS, Encoding::ShiftJis, "d" + HYOU, "x"},
      {HYOU + ".png", WINDOWS, Encoding::Utf8, "\x95", ".png"},
      // "/" is never a second byte: a lead byte before it stands alone.
      {"\x95/a.png", WINDOWS, Encoding::ShiftJis, "\x95", "a.png"},
      // Drives stay drives.
      {"C:\\a.png", WINDOWS, Encoding::ShiftJis, "C:/", "a.png"},
      {"C:/a.png", WINDOWS, Encoding::ShiftJis, "C:/", "a.png"},
      {"c:a.png", WINDOWS, Encoding::ShiftJis, "c:", "a.png"},
      {"C:dir\\a.png", WINDOWS, Encoding::ShiftJis, "C:dir", "a.png"},
      // POSIX: only "/" separates; "\\" and "C:" are bytes of a name.
      {"a.jpg", POSIX, Encoding::Utf8, "", "a.jpg"},
      {"dir/sub/a.jpg", POSIX, Encoding::Utf8, "dir/sub", "a.jpg"},
      {"/a.jpg", POSIX, Encoding::Utf8, "/", "a.jpg"},
      {"x\\..\\..\\out\\family.jpg", POSIX, Encoding::Utf8, "", "x\\..\\..\\out\\family.jpg"},
      {"dl/x\\..\\out\\f.jpg", POSIX, Encoding::ShiftJis, "dl", "x\\..\\out\\f.jpg"},
      {"\\etc\\hostname", POSIX, Encoding::Utf8, "", "\\etc\\hostname"},
      {"a\\b/c\\d", POSIX, Encoding::Utf8, "a\\b", "c\\d"},
      {"C:a.png", POSIX, Encoding::Utf8, "", "C:a.png"},
      {HYOU + "/" + HYOU + ".png", POSIX, Encoding::ShiftJis, HYOU, HYOU + ".png"},
  };
  for (const Case& c : cases) {
    std::string dir, file;
    platform::split_path(c.path, c.syntax, c.encoding, &dir, &file);
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(file, c.file) << c.path;
  }
}

// Only the last dot of the file part is cut. The dot in "a.b/" lies in the directory, and
// "zuveve.x.exe" keeps "zuveve.x". Under POSIX, "/opt/a\\b/diziv" splits at the last '/' alone.
TEST(Paths, ProgramName) {
  const PathSyntax POSIX = PathSyntax::Posix, WINDOWS = PathSyntax::Windows;
  EXPECT_EQ(platform::program_name_of("/usr/local/bin/zarizo", POSIX, Encoding::Utf8), "zarizo");
  EXPECT_EQ(platform::program_name_of("C:\\TOOLS\\DIZIV.EXE", WINDOWS, Encoding::Utf8), "DIZIV");
  EXPECT_EQ(platform::program_name_of("a.b/zuveve.x.exe", WINDOWS, Encoding::Utf8), "zuveve.x");
  EXPECT_EQ(platform::program_name_of("C:\\" + HYOU + "\\zarizo.exe", WINDOWS, Encoding::ShiftJis),
            "zarizo");
  EXPECT_EQ(platform::program_name_of("/opt/a\\b/diziv", POSIX, Encoding::Utf8), "diziv");
}

// In UTF-8, "a" plus a three-byte character with max 3 gives 1, since that character would end at
// 4. "a\xe8\xa1" with max 2 gives 2, because 0xE8 lacks its third byte and stands alone. 0xB1 is
// no Shift-JIS lead byte, so each of its bytes is a character.
TEST(Paths, CutsWholeCharacters) {
  struct Case {
    std::string text;
    size_t max;
    Encoding encoding;
    size_t cut;
  } cases[] = {
      {"abcdef", 4, Encoding::Utf8, 4},
      {"ab", 4, Encoding::Utf8, 2},
      {"a\xe8\xa1\xa8", 3, Encoding::Utf8, 1},  // "表" in UTF-8 is 3 bytes
      {"a\xe8\xa1\xa8", 4, Encoding::Utf8, 4},
      {"a\xe8\xa1", 2, Encoding::Utf8, 2},  // a broken sequence is bytes
      {"a" + HYOU + "b", 2, Encoding::ShiftJis, 1},
      {"a" + HYOU + "b", 3, Encoding::ShiftJis, 3},
      {"a" + HYOU + "b", 2, Encoding::Utf8, 2},
      {"\xb1\xb2", 1, Encoding::ShiftJis, 1},  // half-width kana are one byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::cut_length(c.text, c.max, c.encoding), c.cut) << c.text << " " << c.max;
}

// Only the empty name, '/' and NUL are rejected. The std::string built with length 3 keeps the NUL
// inside.
TEST(Paths, PlainFileNames) {
  EXPECT_TRUE(platform::is_plain_file_name("a.png"));
  EXPECT_TRUE(platform::is_plain_file_name("a\\b.png"));  // a "\\" is a byte of the name here
  EXPECT_FALSE(platform::is_plain_file_name(""));
  EXPECT_FALSE(platform::is_plain_file_name("sub/a.png"));
  EXPECT_FALSE(platform::is_plain_file_name(std::string("a\0b", 3)));
}

// The two-argument form works on bytes. In the last check each star replaces the one before
// without consuming the name, so one backtrack point remains. The 'b' is tried once per name
// position, about 5000 steps, and fails.
TEST(Wildcard, MatchesCaseInsensitively) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "a.png", true},       {"*.PNG", "a.png", true},
      {"*.png", "a.pngx", false}, {"?.png", "ab.png", false},
      {"a?c", "abc", true},       {"*b*", "abc", true},
      {"*.*", "README", false},   {"IMG_*.JPG", "img_0001.jpg", true},
      {"a*b*c", "aXbYbZc", true}, {"", "", true},
      {"a", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  // Many stars against a long name end quickly.
  EXPECT_FALSE(platform::wildcard_match(std::string(50, '*') + "b", std::string(5000, 'a')));
}

// A_KATA and A_SMALL differ only in a trail byte, 'A' against 'a'. Shift-JIS compares them byte
// for byte and fails, while single-byte folds each byte and matches. In "*\x5c" against HYOU the
// star advances by whole characters, so the 0x5C is never reached alone. Under DoubleByte, 0xB1
// 0x5C is one character and one '?' matches it.
TEST(Wildcard, MatchesCharactersOfTheEncoding) {
  const std::string A_KATA = "\x83\x41";   // "ア": its second byte is "A"
  const std::string A_SMALL = "\x83\x61";  // another character, second byte "a"
  struct Case {
    std::string pattern, name;
    Encoding encoding;
    bool match;
  } cases[] = {
      {"?.png", HYOU + ".png", Encoding::ShiftJis, true},  // "?" is one character
      {"??.png", HYOU + ".png", Encoding::ShiftJis, false},
      {"??.png", HYOU + ".png", Encoding::SingleByte, true},  // byte-wise
      {"*" + HYOU + "*", "a" + HYOU + "b", Encoding::ShiftJis, true},
      {A_KATA, A_SMALL, Encoding::ShiftJis, false},  // a second byte is no letter
      {A_KATA, A_SMALL, Encoding::SingleByte, true},
      {"?t?.png", "\xc3\xa9t\xc3\xa9.png", Encoding::Utf8, true},
      {"*\x5c", "\x95\x5c", Encoding::ShiftJis, false},  // no "\\" character in the name
      {"*.PNG", "a.png", Encoding::DoubleByte, true},
      {"?", "\xb1\x5c", Encoding::DoubleByte, true},  // GBK, Big5, UHC: 0x5C can be a second byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::wildcard_match(c.pattern, c.name, c.encoding), c.match)
        << c.pattern << " " << c.name;
}

// Trailing blanks and colons are stripped before the comparison. The digit of COM and LPT must be
// 1 to 9 and must be the last character, so "com0" and "com10" are no devices.
TEST(Paths, DeviceNames) {
  for (const char* name :
       {"NUL", "nul", "aux.png", "CON.tar.gz", "com1", "LPT9.txt", "PRN ", "conout$", "Con:"})
    EXPECT_TRUE(platform::is_device_name(name)) << name;
  for (const char* name : {"null", "console.png", "com0", "com10", "lpt", "a.nul", "", "aux_"})
    EXPECT_FALSE(platform::is_device_name(name)) << name;
}

// A drive is a letter at index 0 followed by ':' at index 1 only, so "/C:" and "1:a" give 0.
TEST(Paths, DriveLength) {
  EXPECT_EQ(platform::drive_length("C:\\a"), 2u);
  EXPECT_EQ(platform::drive_length("z:a"), 2u);
  EXPECT_EQ(platform::drive_length("1:a"), 0u);
  EXPECT_EQ(platform::drive_length("C"), 0u);
  EXPECT_EQ(platform::drive_length("/C:"), 0u);
}

}  // namespace
