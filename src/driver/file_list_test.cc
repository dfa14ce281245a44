/*
 * Tests FileList by writing bytes to a temporary file, then calling next until it returns false,
 * and checking the names, the error that ended the list, and the numbering.
 */
#include "driver/file_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using platform::PathSyntax;

struct ListCase {
  const char* what;
  std::string bytes;
  char separator;
  PathSyntax syntax;
  std::vector<std::string> names;
  int error;  // 0: read to its end
};

// All the names of `bytes`, and the error that ended the list.
std::vector<std::string> read_all(const std::string& bytes, char separator, PathSyntax syntax,
                                  int* error) {
  std::FILE* stream = std::tmpfile();
  // The marker name matches no expected list, so the case fails instead of reading a null stream;
  // error stays at the caller's -1.
  if (stream == nullptr) return {"(no temporary file)"};
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::rewind(stream);
  FileList list(stream, separator, syntax);
  std::vector<std::string> names;
  std::string name;
  while (list.next(&name)) names.push_back(name);
  *error = list.error().error;
  std::fclose(stream);
  return names;
}

TEST(FileList, NamesAsTheyStand) {
  using namespace std::string_literals;
  // 40000 bytes; because next reads byte by byte, a name longer than any buffer still comes whole.
  const std::string longer(40000, 'n');  // longer than a block of the reader
  // A byte-order mark counts only as the first two bytes of the list: "mark bytes later" reads FF
  // FE as a plain name. A partial last name still comes ("no LF at the end"), and an empty stream
  // gives no names and no error.
  const ListCase cases[] = {
      {"lines", "a.png\nsub/b.png\n", '\n', PathSyntax::Posix, {"a.png", "sub/b.png"}, 0},
      {"no LF at the end", "a.png\nb.png", '\n', PathSyntax::Posix, {"a.png", "b.png"}, 0},
      {"empty", "", '\n', PathSyntax::Posix, {}, 0},
      {"empty names stay", "\na\n\n", '\n', PathSyntax::Posix, {"", "a", ""}, 0},
      {"wildcards, options and blanks",
       "*\n-x\n a \n",
       '\n',
       PathSyntax::Posix,
       {"*", "-x", " a "},
       0},
      {"CR kept by POSIX", "a\r\nb\r\n", '\n', PathSyntax::Posix, {"a\r", "b\r"}, 0},
      {"CR before LF dropped by Windows",
       "a\r\nb\rc\r\n",
       '\n',
       PathSyntax::Windows,
       {"a", "b\rc"},
       0},
      {"NUL separated", "a\nb\0c\0"s, '\0', PathSyntax::Posix, {"a\nb", "c"}, 0},
      {"NUL keeps CR on Windows", "a\r\0"s, '\0', PathSyntax::Windows, {"a\r"}, 0},
      {"NUL inside a line", "a\0b\n"s, '\n', PathSyntax::Posix, {"a\0b"s}, 0},
      {"long name", longer + "\nz\n", '\n', PathSyntax::Posix, {longer, "z"}, 0},
      {"UTF-16 LE mark",
       "\xFF\xFE"
       "a\0\n\0"s,
       '\n',
       PathSyntax::Windows,
       {},
       EILSEQ},
      {"UTF-16 BE mark", "\xFE\xFF\0a"s, '\0', PathSyntax::Posix, {}, EILSEQ},
      {"mark bytes later", "a\n\xFF\xFE\n", '\n', PathSyntax::Posix, {"a", "\xFF\xFE"}, 0},
  };
  for (const ListCase& c : cases) {
    int error = -1;
    EXPECT_EQ(read_all(c.bytes, c.separator, c.syntax, &error), c.names) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(FileList, NumbersTheNames) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  std::fputs("a\n\nc\n", stream);
  std::rewind(stream);
  FileList list(stream, '\n', PathSyntax::Posix);
  std::string name;
  ASSERT_TRUE(list.next(&name));
  // The empty name between two LFs is still a name and gets a number, here 2.
  ASSERT_TRUE(list.next(&name));
  EXPECT_EQ(name, "");
  EXPECT_EQ(list.number(), 2u);
  ASSERT_TRUE(list.next(&name));
  // After "c\n" the stream ends with no further byte, so next returns false and the list reports
  // no error.
  EXPECT_FALSE(list.next(&name));
  EXPECT_TRUE(list.error().ok());
  std::fclose(stream);
}

}  // namespace
