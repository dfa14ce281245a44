// The program's own texts in both its languages, one row per text: the
// messages, the prompts, the texts inside report lines, --help and the
// template directives' help. Format labels, numbers and the bytes a file
// carries are no texts of a language and stay out of it.
//
// The Japanese column holds the texts as the program has always written
// them under C, POSIX and Japanese locales, byte for byte: Japanese as
// Shift-JIS bytes, and English where the program has always spoken English
// (then both columns hold the same text). The English column holds English
// for every row.
//
// A text may carry printf conversions, filled in by Report::textf, and
// marks such as "{name}", each replaced by one value (a name's bytes, a
// program name); both texts of a row carry the same conversions in the
// same order and the same marks, in any order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/sjis_text.h"
#include "platform/language.h"

using platform::Language;

// Each id's value is the index of its row in MESSAGE_TABLE, and the ids run from 0 with no gaps.
// An id added here needs its row at the same place in the table, or rows_in_id_order fails the
// build. The uint16_t base keeps an id to two bytes.
enum class MessageId : uint16_t {
  // The command line.
  UnknownOption,
  // In rows like this one the columns differ: the Japanese text is Shift-JIS bytes made by
  // shift_jis<...>, and the English text is ASCII. Both end with a line feed.
  TooManyTemplates,
  BadTemplate,
  // The older usage line, the same in both columns; {name} is a mark that takes one value.
  Banner,
  // Info.
  NotAPicture,
  // Rename, Restore and Html.
  CannotCreate,
  // {name} stands between Shift-JIS characters in the Japanese column; find_mark steps over their
  // two-byte forms, so a second byte is never read as a '{'.
  NameExists,
  // From here to Declined, both columns hold the same English text. This row has two marks, which
  // reserved_name fills with the picture's name and the refused new name.
  ReservedName,
  // Unlike the rows above, this text and the prompt texts below it carry no line end.
  AnotherRunRenaming,
  CannotBeNamed,
  // Its {template} mark takes one value, and the text ends with a space.
  FormatShown,
  UseThisFormat,
  RenameAsk,
  // The text begins with ": " and has no line end.
  YesNo,
  MakeUndoFile,
  // Trees and file lists.
  NoTerminalForPrompts,
  // A text without marks or line end, like the two list texts after the next row.
  DirectoryMetTwice,
  ListOnStandardInput,
  ListEmptyName,
  ListNameWithNul,
  // The counts are filled through the marks {done} and {total}, not through printf conversions.
  // Both texts end in two spaces.
  ProgressFiles,
  ProgressFilesOfTotal,
  // The dry run.
  DryRename,
  // Begins with a space, so it joins the bracketed names of DryRename directly.
  DryDamaged,
  // {why} takes the text of another id in the same language, given by dry_left_alone as a text
  // piece.
  DryLeftAlone,
  // Three marks; dry_new_name fills {why} from another row, as dry_left_alone does.
  DryNewName,
  DryFits,
  DryUnwritable,
  // The only row in the table with a printf conversion: %lld after the {name} mark. dry_page
  // relies on that order, splitting the text at the mark and using the rest as its format.
  DryPage,
  // The reasons, without line ends, that are placed into {why} of DryLeftAlone or DryNewName.
  DryNotAPicture,
  DryFitsNoTemplate,
  DryNameExists,
  DryNameReserved,
  DryNameNotPlain,
  // A JSON object's message for a rename the user declined at the prompt.
  Declined,
  // Inside report lines: JPEG coding processes by start-of-frame marker.
  JpegSof0,
  // Each JPEG text ends with a space, as the BMP and screen mode texts do.
  JpegSof1,
  JpegSof2,
  JpegSof3,
  // After JpegSof3 comes JpegSof5. The ids go by the listed order, so JpegSof5's value is one more
  // than JpegSof3's, not 5.
  JpegSof5,
  JpegSof6,
  JpegSof7,
  JpegSof9,
  JpegSof10,
  JpegSof11,
  JpegSof13,
  JpegSof14,
  JpegSof15,
  // No start-of-frame marker of its own; the text notes restart intervals and ends with a space.
  JpegRestartInterval,
  // BMP header kinds.
  BmpOs2V1,
  // The three BMP header kinds. Their Japanese texts keep ASCII words among the Shift-JIS bytes.
  BmpOs2V2,
  BmpWindowsV3,
  // MAG screen modes and flags.
  MagAnalog400Colours16,
  // Eight screen mode texts, then a text for a mode not among them, then four flags.
  MagAnalog200Colours16,
  MagAnalog400Colours8,
  MagAnalog200Colours8,
  MagDigital400Colours8,
  MagDigital200Colours8,
  MagFixed200Colours256,
  MagUnknownScreenMode,
  // The four flag texts end with a tab, not a space.
  MagAspectFlag,
  MagEightColoursFlag,
  MagFixedPaletteFlag,
  Mag256ColoursFlag,
  // --help.
  HelpSynopsis,
  // Every help row from here on, and every directive word, has the same text in both columns. The
  // long ones come from message_texts, so each is written once.
  HelpJobInfo,
  HelpJobRename,
  HelpJobHtml,
  HelpOptions,
  // The {template} mark takes one value, the default template.
  HelpDirectives,
  HelpExitCodes,
  HelpExample,
  // The example texts carry {name}, filled like the other marks.
  HelpExampleInfo,
  HelpExampleRename,
  HelpExampleHtml,
  // The template directives' few words in --help.
  DirectiveBaseName,
  // The directive words are short texts with no line end and no mark.
  DirectiveExtension,
  DirectiveDate,
  // Its '%' sequences read as three conversions to the test's scan, in both columns alike.
  DirectiveYear4,
  DirectiveYear2,
  DirectiveMonth,
  DirectiveDay,
  DirectiveHour24,
  DirectiveHour12,
  DirectiveMinute,
  DirectiveSecond,
  DirectiveAmPm,
  DirectiveDayOfYear,
  DirectiveWeekday,
  DirectiveWeekSunday,
  DirectiveWeekMonday,
  DirectiveMonthName,
  DirectiveMonthAbbreviation,
  DirectiveWeekdayName,
  DirectiveWeekdayAbbreviation,
  DirectiveSize,
  DirectiveSizeUpper,
  DirectiveCounter6,
  DirectiveCounter4,
  // The last real id: Count, right after it, equals the number of rows, which rows_in_id_order
  // checks.
  DirectivePercent,
  // Not a message: the number of ids, each of which has its row.
  Count,
};

// A row keeps its id only so that the static checks can compare it with the row's index;
// message_text finds a row by index.
struct MessageRow {
  MessageId id;
  // Shift-JIS bytes or ASCII; message_text chooses it for every Language but English.
  std::string_view japanese;
  // ASCII only, which the table's test checks byte by byte.
  std::string_view english;
};

namespace message_texts {

// The long texts of --help, English under every locale.
inline constexpr std::string_view HELP_OPTIONS =
    "Options (letter case matters; they may stand anywhere among the files):\n"
    "  -i           Info: report each file (when the name picks no job)\n"
    "  -r           Rename (when the name picks no job); under diziv: Restore\n"
    "  -o           Restore: give template-made names their old names back\n"
    "  -h           Html: write the index page (when the name picks no job)\n"
    "  -n           a dry run: print what the run would do, change nothing\n"
    "  -f TEMPLATE  rename by TEMPLATE; \".%e\" is added unless it ends so\n"
    "  -v           rename: show the template and ask before starting\n"
    "  -V           rename: as -v, and ask before each rename\n"
    "  -u           rename: write the undo batch file UYYYYMMDDhhmmss.BAT\n"
    "  -D           rename: name by the file's modification time only\n"
    "  -D1          rename: name by the Exif date when there is one\n"
    "  -D2          rename: as -D1, and set the file's time to it (default)\n"
    "  --recursive  walk each directory named (and a wildcard's directory) with\n"
    "               its subdirectories; names are shown as paths from here\n"
    "  --files-from LIST  the names of the file LIST (\"-\": standard input), one\n"
    "               a line, as they are: no wildcard, no option\n"
    "  -0, --null   the list's names end with NUL bytes rather than lines:\n"
    "               find photos -name '*.jpg' -print0 | {name} --files-from - -0\n"
    "  --no-progress  no status line on standard error, a terminal\n"
    "  --json       one JSON object per file on standard output (JSON Lines)\n"
    "  --summary    the run's counts at the end (with --json, a last object)\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "  --           the words after it are files, even those starting with \"-\";\n"
    "               where the shell expands wildcards, write \"diziv -- *\" or\n"
    "               \"diziv ./*\" so that a file named like an option stays a file\n";
// No marks and no conversions; the same constant fills both columns of HelpExitCodes.
inline constexpr std::string_view HELP_EXIT_CODES =
    "Exit codes: 0 done, 1 the template was declined at the prompt,\n"
    "2 a file or directory could not be read or was not a regular file, or a\n"
    "picture could not be given its new name (each said on standard error),\n"
    "3 an option, template, undo file or page error (3 wins over 2).\n";
// The job texts are English under every locale, like the rest of --help.
inline constexpr std::string_view HELP_JOB_INFO =
    "Reports each picture FILE on one line: its format, size and details,\n"
    "ending in OK when its structure could be followed to its end, else BAD.\n";
// "{name}.CNT": the mark is replaced wherever it stands, here inside a file name.
inline constexpr std::string_view HELP_JOB_RENAME =
    "Renames each picture FILE by a name template, counting in the file {name}.CNT\n"
    "of the picture's directory. With -r, gives template-made names their old\n"
    "names back.\n";
// {name} stands twice, and append_marked gives every occurrence of a mark the same value.
inline constexpr std::string_view HELP_JOB_HTML =
    "Writes the index page {name}.html, one image per picture FILE, in the\n"
    "directory of the first picture.\n";
// {name} stands three times. The '%' sequences are template directives for the reader, and the
// test's conversion scan reads them. Both columns are this one constant, so the two lists agree.
inline constexpr std::string_view HELP_EXAMPLE_RENAME =
    "  {name} -n -f %Y%m%d-%3n *.jpg\n"
    "shows what the rename would do and changes nothing; then\n"
    "  {name} -v -f %Y%m%d-%3n *.jpg\n"
    "renames DSC0001.JPG, taken on 5 March 2002, to 20020305-001.JPG.\n";
// Two {name} marks, both filled with the same value.
inline constexpr std::string_view HELP_EXAMPLE_HTML =
    "  {name} photos/*.jpg\n"
    "writes photos/{name}.html.\n";

}  // namespace message_texts

// clang-format off
inline constexpr MessageRow MESSAGE_TABLE[] = {
    {MessageId::UnknownOption,
     shift_jis<"不明なオプション．\n">,
     "unknown option.\n"},
    {MessageId::TooManyTemplates,
     shift_jis<"フォーマットの数が多すぎます．\n">,
     "too many templates (-f).\n"},
    {MessageId::BadTemplate,
     shift_jis<"不正なフォーマット．\n">,
     "invalid template.\n"},
    {MessageId::Banner,
     "usage: {name} [-i|-r|-o|-h] [-v|-V] [-u] [-D[1|2]] [-f format] file...\n",
     "usage: {name} [-i|-r|-o|-h] [-v|-V] [-u] [-D[1|2]] [-f format] file...\n"},
    {MessageId::NotAPicture,
     shift_jis<"{name}:\t 画像ファイルではありません．\n">,
     "{name}:\t not a picture file.\n"},
    {MessageId::CannotCreate,
     shift_jis<"{name} を作成出来ません．\n">,
     "{name} cannot be created.\n"},
    {MessageId::NameExists,
     shift_jis<"ファイル名 {name} は既に存在しています．\n">,
     "the file name {name} exists already.\n"},
    {MessageId::ReservedName,
     "{name}: not renamed to {new name}, a name the program keeps for its own files\n",
     "{name}: not renamed to {new name}, a name the program keeps for its own files\n"},
    {MessageId::AnotherRunRenaming,
     "another run is renaming here; waiting",
     "another run is renaming here; waiting"},
    {MessageId::CannotBeNamed,
     "cannot be named in the active code page",
     "cannot be named in the active code page"},
    {MessageId::FormatShown,
     "Format: [{template}] ",
     "Format: [{template}] "},
    {MessageId::UseThisFormat,
     "use this FORMAT ?",
     "use this FORMAT ?"},
    {MessageId::RenameAsk,
     "Rename ?",
     "Rename ?"},
    {MessageId::YesNo,
     ": Yes/[No]:",
     ": Yes/[No]:"},
    {MessageId::MakeUndoFile,
     "Make Undo File: ",
     "Make Undo File: "},
    {MessageId::NoTerminalForPrompts,
     "--files-from -: the list is on standard input and there is no terminal for the prompts\n",
     "--files-from -: the list is on standard input and there is no terminal for the prompts\n"},
    {MessageId::DirectoryMetTwice,
     "a directory met twice, not walked again",
     "a directory met twice, not walked again"},
    {MessageId::ListOnStandardInput,
     "standard input",
     "standard input"},
    {MessageId::ListEmptyName,
     "an empty name",
     "an empty name"},
    {MessageId::ListNameWithNul,
     "a name holding a NUL byte",
     "a name holding a NUL byte"},
    {MessageId::ProgressFiles,
     "{done} files  ",
     "{done} files  "},
    {MessageId::ProgressFilesOfTotal,
     "{done} of {total} files  ",
     "{done} of {total} files  "},
    {MessageId::DryRename,
     "[{name}]->[{new name}]",
     "[{name}]->[{new name}]"},
    {MessageId::DryDamaged,
     " it is damaged and gets \".bad\"",
     " it is damaged and gets \".bad\""},
    {MessageId::DryLeftAlone,
     "[{name}] {why}\n",
     "[{name}] {why}\n"},
    {MessageId::DryNewName,
     "[{name}] the new name [{new name}] {why}\n",
     "[{name}] the new name [{new name}] {why}\n"},
    {MessageId::DryFits,
     "[{name}] its name fits the template [{template}]\n",
     "[{name}] its name fits the template [{template}]\n"},
    {MessageId::DryUnwritable,
     "[{name}] the folder cannot be written; a real run would rename nothing there\n",
     "[{name}] the folder cannot be written; a real run would rename nothing there\n"},
    {MessageId::DryPage,
     "{name} not written (a dry run); pictures it would list: %lld\n",
     "{name} not written (a dry run); pictures it would list: %lld\n"},
    {MessageId::DryNotAPicture,
     "it is not a picture",
     "it is not a picture"},
    {MessageId::DryFitsNoTemplate,
     "its name fits no template",
     "its name fits no template"},
    {MessageId::DryNameExists,
     "exists",
     "exists"},
    {MessageId::DryNameReserved,
     "is a name the program keeps for its own files",
     "is a name the program keeps for its own files"},
    {MessageId::DryNameNotPlain,
     "is no plain file name",
     "is no plain file name"},
    {MessageId::Declined,
     "the rename was declined",
     "the rename was declined"},
    {MessageId::JpegSof0,
     shift_jis<"非差分ハフマン符号：基本ＤＣＴ方式 ">,
     "non-differential Huffman: baseline DCT "},
    {MessageId::JpegSof1,
     shift_jis<"非差分ハフマン符号：拡張シーケンシャルＤＣＴ方式 ">,
     "non-differential Huffman: extended sequential DCT "},
    {MessageId::JpegSof2,
     shift_jis<"非差分ハフマン符号：プログレッシブＤＣＴ方式 ">,
     "non-differential Huffman: progressive DCT "},
    {MessageId::JpegSof3,
     shift_jis<"非差分ハフマン符号：空間（シーケンシャル）可逆方式 ">,
     "non-differential Huffman: lossless (sequential) "},
    {MessageId::JpegSof5,
     shift_jis<"非差分ハフマン符号：差分シーケンシャルＤＣＴ方式 ">,
     "differential Huffman: sequential DCT "},
    {MessageId::JpegSof6,
     shift_jis<"非差分ハフマン符号：差分プログレッシブＤＣＴ方式 ">,
     "differential Huffman: progressive DCT "},
    {MessageId::JpegSof7,
     shift_jis<"非差分ハフマン符号：差分空間方式 ">,
     "differential Huffman: lossless "},
    {MessageId::JpegSof9,
     shift_jis<"非差分算術符号：拡張シーケンシャルＤＣＴ方式 ">,
     "non-differential arithmetic: extended sequential DCT "},
    {MessageId::JpegSof10,
     shift_jis<"非差分算術符号：プログレッシブＤＣＴ方式 ">,
     "non-differential arithmetic: progressive DCT "},
    {MessageId::JpegSof11,
     shift_jis<"非差分算術符号：空間（シーケンシャル）可逆方式 ">,
     "non-differential arithmetic: lossless (sequential) "},
    {MessageId::JpegSof13,
     shift_jis<"差分算術符号：差分シーケンシャルＤＣＴ方式 ">,
     "differential arithmetic: sequential DCT "},
    {MessageId::JpegSof14,
     shift_jis<"差分算術符号：差分プログレッシブＤＣＴ方式 ">,
     "differential arithmetic: progressive DCT "},
    {MessageId::JpegSof15,
     shift_jis<"差分算術符号：差分空間方式 ">,
     "differential arithmetic: lossless "},
    {MessageId::JpegRestartInterval,
     shift_jis<"リスタートインターバル有り ">,
     "with restart intervals "},
    {MessageId::BmpOs2V1,
     shift_jis<"OS/2 1.x 形式 ">,
     "OS/2 1.x format "},
    {MessageId::BmpOs2V2,
     shift_jis<"OS/2 2.x 形式 ">,
     "OS/2 2.x format "},
    {MessageId::BmpWindowsV3,
     shift_jis<"Windows 3.x 形式 ">,
     "Windows 3.x format "},
    {MessageId::MagAnalog400Colours16,
     shift_jis<"400 ラインアナログ 16 色 ">,
     "400 lines analog 16 colours "},
    {MessageId::MagAnalog200Colours16,
     shift_jis<"200 ラインアナログ 16 色 ">,
     "200 lines analog 16 colours "},
    {MessageId::MagAnalog400Colours8,
     shift_jis<"400 ラインアナログ 8 色 ">,
     "400 lines analog 8 colours "},
    {MessageId::MagAnalog200Colours8,
     shift_jis<"200 ラインアナログ 8 色 ">,
     "200 lines analog 8 colours "},
    {MessageId::MagDigital400Colours8,
     shift_jis<"400 ラインデジタル 8 色 ">,
     "400 lines digital 8 colours "},
    {MessageId::MagDigital200Colours8,
     shift_jis<"200 ラインデジタル 8 色 ">,
     "200 lines digital 8 colours "},
    {MessageId::MagFixed200Colours256,
     shift_jis<"200 ライン固定 256 色 ">,
     "200 lines fixed 256 colours "},
    {MessageId::MagUnknownScreenMode,
     shift_jis<"不明なスクリーンモード ">,
     "unknown screen mode "},
    {MessageId::MagAspectFlag,
     shift_jis<"アズペクト比フラグ\t">,
     "aspect ratio flag\t"},
    {MessageId::MagEightColoursFlag,
     shift_jis<"８色フラグ\t">,
     "8 colours flag\t"},
    {MessageId::MagFixedPaletteFlag,
     shift_jis<"固定パレットフラグ\t">,
     "fixed palette flag\t"},
    {MessageId::Mag256ColoursFlag,
     shift_jis<"256色フラグ\t">,
     "256 colours flag\t"},
    {MessageId::HelpSynopsis,
     "usage: {name} [-i|-r|-o|-h] [-n] [-v|-V] [-u] [-D[1|2]] [-f TEMPLATE] FILE...\n"
     "       {name} --help | --version\n",
     "usage: {name} [-i|-r|-o|-h] [-n] [-v|-V] [-u] [-D[1|2]] [-f TEMPLATE] FILE...\n"
     "       {name} --help | --version\n"},
    {MessageId::HelpJobInfo, message_texts::HELP_JOB_INFO, message_texts::HELP_JOB_INFO},
    {MessageId::HelpJobRename, message_texts::HELP_JOB_RENAME, message_texts::HELP_JOB_RENAME},
    {MessageId::HelpJobHtml, message_texts::HELP_JOB_HTML, message_texts::HELP_JOB_HTML},
    {MessageId::HelpOptions, message_texts::HELP_OPTIONS, message_texts::HELP_OPTIONS},
    {MessageId::HelpDirectives,
     "Template directives (default {template}):\n",
     "Template directives (default {template}):\n"},
    {MessageId::HelpExitCodes, message_texts::HELP_EXIT_CODES, message_texts::HELP_EXIT_CODES},
    {MessageId::HelpExample,
     "Example:\n",
     "Example:\n"},
    {MessageId::HelpExampleInfo,
     "  {name} *.jpg\n",
     "  {name} *.jpg\n"},
    {MessageId::HelpExampleRename,
     message_texts::HELP_EXAMPLE_RENAME,
     message_texts::HELP_EXAMPLE_RENAME},
    {MessageId::HelpExampleHtml, message_texts::HELP_EXAMPLE_HTML, message_texts::HELP_EXAMPLE_HTML},
    {MessageId::DirectiveBaseName, "old base name", "old base name"},
    {MessageId::DirectiveExtension, "extension", "extension"},
    {MessageId::DirectiveDate, "date as %Y%m%d", "date as %Y%m%d"},
    {MessageId::DirectiveYear4, "year, 4 digits", "year, 4 digits"},
    {MessageId::DirectiveYear2, "year, 2 digits", "year, 2 digits"},
    {MessageId::DirectiveMonth, "month 01-12", "month 01-12"},
    {MessageId::DirectiveDay, "day 01-31", "day 01-31"},
    {MessageId::DirectiveHour24, "hour 00-23", "hour 00-23"},
    {MessageId::DirectiveHour12, "hour 01-12", "hour 01-12"},
    {MessageId::DirectiveMinute, "minute 00-59", "minute 00-59"},
    {MessageId::DirectiveSecond, "second 00-59", "second 00-59"},
    {MessageId::DirectiveAmPm, "AM or PM", "AM or PM"},
    {MessageId::DirectiveDayOfYear, "day of year 001-366", "day of year 001-366"},
    {MessageId::DirectiveWeekday, "weekday 0-6, Sun 0", "weekday 0-6, Sun 0"},
    {MessageId::DirectiveWeekSunday, "week, Sunday first", "week, Sunday first"},
    {MessageId::DirectiveWeekMonday, "week, Monday first", "week, Monday first"},
    {MessageId::DirectiveMonthName, "month name", "month name"},
    {MessageId::DirectiveMonthAbbreviation, "month, 3 letters", "month, 3 letters"},
    {MessageId::DirectiveWeekdayName, "weekday name", "weekday name"},
    {MessageId::DirectiveWeekdayAbbreviation, "weekday, 3 letters", "weekday, 3 letters"},
    {MessageId::DirectiveSize, "width x height", "width x height"},
    {MessageId::DirectiveSizeUpper, "width X height", "width X height"},
    {MessageId::DirectiveCounter6, "counter, 6 digits", "counter, 6 digits"},
    {MessageId::DirectiveCounter4, "counter, 4 digits", "counter, 4 digits"},
    {MessageId::DirectivePercent, "a percent sign", "a percent sign"},
};
// clang-format on

// The text of `id` in `language`.
constexpr std::string_view message_text(Language language, MessageId id) {
  // Indexing is right only because the rows are in id order, which the static_assert below proves
  // at build time. id must be below Count, as the table has no row for Count.
  const MessageRow& row = MESSAGE_TABLE[static_cast<size_t>(id)];
  // Every Language value but English reads the Japanese column.
  return language == Language::English ? row.english : row.japanese;
}

// The length of the character at text[at]: two bytes for a Shift-JIS lead
// byte, whose second byte may be any of "{", "}" and most ASCII.
constexpr size_t message_char_length(std::string_view text, size_t at) {
  // Read as unsigned, so that bytes from 0x80 up compare correctly with the ranges below.
  unsigned char c = static_cast<unsigned char>(text[at]);
  // The Shift-JIS lead byte ranges are 0x81–0x9F and 0xE0–0xFC. An ASCII byte, '{' and '}' among
  // them, is never a lead.
  bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  // A lead byte in the last position counts as one byte, so stepping by this length never passes
  // text.size(). Example: 0x96 0x7B has length 2, so the 0x7B, '{' in ASCII, is never looked at
  // alone.
  return lead && at + 1 < text.size() ? 2 : 1;
}

// Where the next mark ("{" up to the next "}") starts at or after `from`,
// and its length; npos when there is none.
struct MarkAt {
  // npos with size 0 means no mark was found.
  size_t at = std::string_view::npos;
  size_t size = 0;
};
// Walks characters, not bytes, so a '{' that is a Shift-JIS second byte starts no mark. `from`
// must fall on a character's first byte; callers pass 0 or the end of the previous mark.
constexpr MarkAt find_mark(std::string_view text, size_t from = 0) {
  for (size_t i = from; i < text.size(); i += message_char_length(text, i)) {
    if (text[i] != '{') continue;
    // The closing '}' is found by a plain byte search from the '{', so the mark runs to the first
    // '}' byte after it.
    size_t end = text.find('}', i);
    // With no '}' after this '{', there is none after any later '{' either, so the search ends
    // with npos.
    if (end == std::string_view::npos) break;
    // Example: in "[{name}] x" from 0, the mark is at 1 with size 6, and the next search starts at
    // 7.
    return {i, end + 1 - i};
  }
  return {};
}

namespace message_table_checks {

// Each row stands at the index of its id, so that a text is found by
// indexing, and each id has its row: an id without one fails the build.
constexpr bool rows_in_id_order() {
  // Catches rows out of order and a row missing in the middle, since every row after the gap then
  // sits one index below its id.
  for (size_t i = 0; i < std::size(MESSAGE_TABLE); ++i)
    if (static_cast<size_t>(MESSAGE_TABLE[i].id) != i) return false;
  // A row missing at the end leaves every index right but the row count short; this comparison
  // catches it.
  return static_cast<size_t>(MessageId::Count) == std::size(MESSAGE_TABLE);
}
// Evaluated while compiling, so a table out of order never builds.
static_assert(rows_in_id_order(), "the message table's rows are not in the order of their ids");

// No text is missing in either language.
constexpr bool no_empty_text() {
  // Both columns of every row must be non-empty; a row whose texts match still holds the text
  // twice.
  for (const MessageRow& row : MESSAGE_TABLE)
    if (row.japanese.empty() || row.english.empty()) return false;
  return true;
}
// Like the order check, this fails the build rather than leaving an id without text.
static_assert(no_empty_text(), "a message has no text in one of its languages");

}  // namespace message_table_checks
