/*
 * Tests read_command_line and the option table by putting a program path before a list of words,
 * reading them under a chosen program name, and checking the CommandLine that comes back: mode,
 * settings, file words, outcome, exit code and message. The Read helper keeps the ArgumentList
 * beside the CommandLine it produced, because the file words are views into those argument words.
 * Error messages are compared as their Japanese text, so a case also fails when an error picks
 * another message. A table of test rows covers every OptionValue kind and the `alone` rule apart
 * from the program's own options.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/program_names.h"

namespace {

using Words = std::vector<std::string>;
using Views = std::vector<std::string_view>;

// The path goes first because read_command_line takes args[0] as the program path and reads words
// from args[1] on; e.g. with_path("diziv", {"-r"}) gives {"/usr/bin/diziv", "-r"}.
Words with_path(const std::string& program, Words args) {
  args.insert(args.begin(), "/usr/bin/" + program);
  return args;
}

// A command line read, with the words its file views point into.
struct Read {
  // args is declared before line, so it is built first and read_command_line reads the stored
  // copy; the views in line.files then point into words that live as long as this Read. Swapping
  // the two members would make line read args before it is built.
  Read(const std::string& program, Words words, std::span<const OptionRow> table = option_table())
      : args(with_path(program, std::move(words))), line(read_command_line(args, program, table)) {}
  const ArgumentList args;
  const CommandLine line;
};

// The expected texts are in one fixed language, and the checks below turn the read MessageId into
// text in that same language, so both sides of each comparison match.
const std::string UNKNOWN(message_text(Language::Japanese, MessageId::UnknownOption));
const std::string TOO_MANY(message_text(Language::Japanese, MessageId::TooManyTemplates));
const std::string BAD(message_text(Language::Japanese, MessageId::BadTemplate));

}  // namespace

// Program names match in any letter case ("DIZIV", "ZuVeVe") but only as whole names, so "zarizo2"
// picks no mode; program_name keeps the case it was given.
TEST(CommandLine, ProgramNameAndMode) {
  EXPECT_EQ(mode_of_program("zarizo"), Mode::Info);
  EXPECT_EQ(mode_of_program("DIZIV"), Mode::Rename);
  EXPECT_EQ(mode_of_program("ZuVeVe"), Mode::Html);
  EXPECT_EQ(mode_of_program("other"), Mode::None);
  EXPECT_EQ(mode_of_program("zarizo2"), Mode::None);
  EXPECT_EQ(Read("DiZiV", {}).line.options.program_name, "DiZiV");
}

TEST(CommandLine, ModeOptionsApplyInOrder) {
  struct Case {
    std::string program;
    Words args;
    Mode mode;
  } cases[] = {
      {"diziv", {"-r"}, Mode::Restore},       {"diziv", {"-o"}, Mode::Restore},
      {"diziv", {"-h"}, Mode::Rename},        {"zarizo", {"-h", "-o", "-r"}, Mode::Info},
      {"zuveve", {"-i", "-o"}, Mode::Html},   {"other", {}, Mode::Info},
      {"other", {"-r", "-o"}, Mode::Restore}, {"other", {"-o", "-r"}, Mode::Restore},
      {"other", {"-h", "-o"}, Mode::Html},    {"other", {"-i", "-h"}, Mode::Info},
      {"other", {"-r"}, Mode::Rename},        {"DIZIV", {"-r"}, Mode::Restore},
      {"diziv", {"-i", "-r"}, Mode::Restore}, {"other", {"-r", "-r"}, Mode::Rename},
  };
  // Only the final mode is checked. A name that picks no mode ("other") with no mode words falls
  // back to Info, as read_command_line promises.
  for (const Case& c : cases) {
    Read r(c.program, c.args);
    const CommandLine& line = r.line;
    EXPECT_EQ(line.outcome, Outcome::Run);
    EXPECT_EQ(line.options.mode, c.mode) << c.program << " " << testing::PrintToString(c.args);
  }
}

TEST(CommandLine, SettingOptions) {
  EXPECT_EQ(Read("diziv", {}).line.options.date_source, DateSource::ExifForNameAndTime);
  // -D takes the rest of its own word (Tail): "-D1" gives ExifForName, a bare "-D" or "-D3" gives
  // FileTime, and no -D at all leaves ExifForNameAndTime.
  EXPECT_EQ(Read("diziv", {"-D1"}).line.options.date_source, DateSource::ExifForName);
  EXPECT_EQ(Read("diziv", {"-D2"}).line.options.date_source, DateSource::ExifForNameAndTime);
  EXPECT_EQ(Read("diziv", {"-D"}).line.options.date_source, DateSource::FileTime);
  EXPECT_EQ(Read("diziv", {"-D3"}).line.options.date_source, DateSource::FileTime);
  EXPECT_EQ(Read("diziv", {"-D12"}).line.options.date_source, DateSource::ExifForName);
  // Only the second character of a short word counts for a row that is not `alone`, so "-verbose"
  // is -v.
  EXPECT_EQ(Read("diziv", {"-verbose"}).line.options.verbosity, Verbosity::ConfirmTemplate);
  // -v and -V both set verbosity, and the later word wins: "-v -V" gives ConfirmEach, "-V -v"
  // gives ConfirmTemplate.
  EXPECT_EQ(Read("diziv", {"-v", "-V"}).line.options.verbosity, Verbosity::ConfirmEach);
  EXPECT_EQ(Read("diziv", {"-V", "-v"}).line.options.verbosity, Verbosity::ConfirmTemplate);
  EXPECT_TRUE(Read("diziv", {"-u"}).line.options.make_undo);
  EXPECT_FALSE(Read("diziv", {}).line.options.make_undo);
  // -n stands alone: a longer word is an unknown option, not a dry run.
  EXPECT_TRUE(Read("diziv", {"-n", "-r"}).line.options.dry_run);
  EXPECT_FALSE(Read("diziv", {}).line.options.dry_run);
  EXPECT_EQ(Read("diziv", {"-nothing"}).line.outcome, Outcome::Error);
  EXPECT_EQ(Read("diziv", {"-nothing"}).line.message, MessageId::UnknownOption);

  // "-fx" is -f because -f is not alone, and its value is the next word. A template that does not
  // end in ".%e" gets ".%e" added: "abc" becomes "abc.%e", "%e" becomes "%e.%e", and "abc.%e"
  // stays as it is.
  EXPECT_EQ(Read("diziv", {"-fx", "abc"}).line.options.name_template, "abc.%e");
  EXPECT_FALSE(Read("diziv", {"-f", "abc"}).line.options.template_from_file);
  EXPECT_EQ(Read("diziv", {"-f", "abc.%e"}).line.options.name_template, "abc.%e");
  EXPECT_EQ(Read("diziv", {"-f", "%e"}).line.options.name_template, "%e.%e");
  // With no -f, template_from_file stays true and name_template stays empty.
  EXPECT_TRUE(Read("diziv", {}).line.options.template_from_file);
  EXPECT_EQ(Read("diziv", {}).line.options.name_template, "");
}

// Which words are files: everything but the options, the word after -f and
// the first "--".
TEST(CommandLine, FileWords) {
  struct Case {
    Words args;
    Views files;
    std::string name_template;  // "" without -f
  } cases[] = {
      {{"a", "-v", "b", "-fx", "u", "c"}, {"a", "b", "c"}, "u.%e"},
      {{"-f", "t", "a"}, {"a"}, "t.%e"},
      // The word after -f is the template whatever it looks like.
      {{"-f", "-f", "*.png"}, {"*.png"}, "-f.%e"},
      {{"-f", "--", "-v"}, {}, "--.%e"},
      {{"-f", "--help", "a"}, {"a"}, "--help.%e"},
      // "--" ends the options; a second "--" is a file.
      {{"--", "-r"}, {"-r"}, ""},
      {{"a", "--", "-f", "--", "--help", "-"}, {"a", "-f", "--", "--help", "-"}, ""},
      {{"--"}, {}, ""},
      // An empty word is a file word, as are words holding "-" further on.
      {{"", "a-b", "*"}, {"", "a-b", "*"}, ""},
  };
  // All cases are read under zarizo. An empty expected template means no -f was given.
  for (const Case& c : cases) {
    Read r("zarizo", c.args);
    const CommandLine& line = r.line;
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(line.outcome, Outcome::Run);
    EXPECT_EQ(line.files, c.files);
    EXPECT_EQ(line.options.name_template, c.name_template);
  }
  // "--" ends only the options: the mode options before it still count.
  Read r("diziv", {"-r", "--", "-v"});
  const CommandLine& line = r.line;
  EXPECT_EQ(line.options.mode, Mode::Restore);
  // "-v" after "--" is a file word, so verbosity keeps its default, Quiet.
  EXPECT_EQ(line.options.verbosity, Verbosity::Quiet);
  EXPECT_EQ(line.files, Views{"-v"});
}

// The outcomes that end a run before any file: the first of an error,
// --help and --version in the words ends the reading; the template is
// checked after the last word.
TEST(CommandLine, OutcomesOtherThanARun) {
  // 1021 + 3 = 1024 bytes, one more than MAX_TEMPLATE_LENGTH (1023). The check on the last line
  // shows that 1020 + 3 = 1023 bytes still runs.
  std::string long_template(1021, 'a');  // 1024 bytes with ".%e"
  // Option errors carry exit code 3. A missing value ("-f" at the end) and a short letter in the
  // wrong case ("-F") are both reported as UnknownOption. The pass ends at the first error, --help
  // or --version, and the template is checked only after the last word. So a second -f wins over a
  // bad first template, and "--help" wins over the bad template "a/b".
  struct Case {
    std::string program;
    Words args;
    Outcome outcome;
    int exit_code;
    std::string message;  // Error only
  } cases[] = {
      {"zarizo", {"-x"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"-"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"-d"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"-F", "x"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"a", "-x", "--help"}, Outcome::Error, 3, UNKNOWN},
      {"diziv", {"-f"}, Outcome::Error, 3, UNKNOWN},
      {"diziv", {"a", "-fx"}, Outcome::Error, 3, UNKNOWN},
      {"diziv", {"-f", "a", "-f", "b"}, Outcome::Error, 0, TOO_MANY},
      {"diziv", {"-f", "a/b", "-f", "b"}, Outcome::Error, 0, TOO_MANY},
      {"zarizo", {"-f", "a/b"}, Outcome::Error, 3, BAD},
      {"zuveve", {"-f", "%b"}, Outcome::Error, 3, BAD},
      {"diziv", {"-f", "%b.%e"}, Outcome::Error, 3, BAD},
      {"diziv", {"-f", long_template}, Outcome::Error, 3, BAD},
      {"diziv", {"-f", "*.png"}, Outcome::Error, 3, BAD},
      // Long options match whole words, in their letter case.
      {"zarizo", {"--frobnicate"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"--hel"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"--helpme"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"--HELP"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"---help"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"--=help"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"--v"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"--help=yes"}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"--version="}, Outcome::Error, 3, UNKNOWN},
      {"zarizo", {"--help"}, Outcome::Help, 0, ""},
      {"other", {"a", "-v", "--help", "-x"}, Outcome::Help, 0, ""},
      {"diziv", {"--version", "--help"}, Outcome::Version, 0, ""},
      {"diziv", {"-f", "a", "-f", "b", "--version"}, Outcome::Version, 0, ""},
      {"diziv", {"-f", "a/b", "--help"}, Outcome::Help, 0, ""},
  };
  // Each of these characters makes a template bad, with exit code 3. The leading "x" keeps the
  // template from being only the character under test.
  for (const char* bad : {"\\", "/", ":", ";", "*", "?", "\"", "<", ">", "|"}) {
    Read r("diziv", {"-f", std::string("x") + bad});
    const CommandLine& line = r.line;
    EXPECT_EQ(line.outcome, Outcome::Error) << bad;
    EXPECT_EQ(line.exit_code, 3);
  }
  for (const Case& c : cases) {
    Read r(c.program, c.args);
    const CommandLine& line = r.line;
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(line.outcome, c.outcome);
    EXPECT_EQ(line.exit_code, c.exit_code);
    // A message is compared only for Error outcomes; every other outcome expects "".
    EXPECT_EQ(line.outcome == Outcome::Error
                  ? std::string(message_text(Language::Japanese, line.message))
                  : "",
              c.message);
  }
  EXPECT_EQ(Read("diziv", {"-f", std::string(1020, 'a')}).line.outcome, Outcome::Run);
}

// Rows of the kinds later options take: a short option that stands alone,
// long options with and without a value.
TEST(CommandLine, OptionRowsOfEveryKind) {
  // Each apply function appends a tag to name_template, so the string records which rows ran, in
  // order, and with what value.
  static constexpr OptionRow ROWS[] = {
      {'n', "dry-run", OptionValue::None, true,
       [](CommandLine& line, std::string_view) { line.options.name_template += "[n]"; }},
      {'\0', "files-from", OptionValue::Word, false,
       [](CommandLine& line, std::string_view value) {
         line.options.name_template += "[files-from " + std::string(value) + "]";
       }},
      {'e', "level", OptionValue::Tail, false,
       [](CommandLine& line, std::string_view value) {
         line.options.name_template += "[level " + std::string(value) + "]";
       }},
      {'w', "", OptionValue::Word, true,
       [](CommandLine& line, std::string_view value) {
         line.options.name_template += "[w " + std::string(value) + "]";
       }},
  };
  struct Case {
    Words args;
    std::string applied;  // what the rows recorded; "!" for an option error
    Views files;
  } cases[] = {
      {{"-n", "a"}, "[n]", {"a"}},
      {{"a", "--dry-run"}, "[n]", {"a"}},
      {{"-nx"}, "!", {}},
      {{"-n0"}, "!", {}},
      {{"--dry-run=1"}, "!", {}},
      {{"--dry"}, "!", {}},
      {{"--files-from=list", "a"}, "[files-from list]", {"a"}},
      {{"--files-from", "list", "a"}, "[files-from list]", {"a"}},
      {{"--files-from", "--", "a"}, "[files-from --]", {"a"}},
      {{"--files-from=", "a"}, "[files-from ]", {"a"}},
      {{"--files-from=a=b"}, "[files-from a=b]", {}},
      {{"--files-from"}, "!", {}},
      {{"--files-from-x=1"}, "!", {}},
      {{"-e3", "--level=4", "--level", "5"}, "[level 3][level 4][level ]", {"5"}},
      {{"-w", "x", "-wy", "z"}, "!", {}},
      {{"-w", "-n", "-n"}, "[w -n][n]", {}},
      // Rows not in this table are unknown here.
      {{"-v"}, "!", {}},
      {{"--help"}, "!", {}},
  };
  for (const Case& c : cases) {
    Read r("zarizo", c.args, ROWS);
    const CommandLine& line = r.line;
    SCOPED_TRACE(testing::PrintToString(c.args));
    // "!" marks a case that must end in an option error. Its file words are still checked; they
    // stay empty because in these cases the error comes before any file word.
    if (c.applied == "!") {
      EXPECT_EQ(line.outcome, Outcome::Error);
      EXPECT_EQ(line.exit_code, 3);
      EXPECT_EQ(line.message, MessageId::UnknownOption);
    } else {
      EXPECT_EQ(line.outcome, Outcome::Run);
      EXPECT_EQ(line.options.name_template, c.applied);
    }
    EXPECT_EQ(line.files, c.files);
  }
}

// Every long option of the program's table has a name that a word can
// spell: no "=" and no leading "-".
TEST(CommandLine, TableRowsCanBeSpelt) {
  // A name holding "=" could never be matched, because a long word splits at its first "=" (see
  // "--files-from=a=b" above). A leading "-" would need a word starting "---", which the reader
  // rejects.
  for (const OptionRow& row : option_table()) {
    EXPECT_TRUE(row.letter != '\0' || !row.name.empty());
    EXPECT_NE(row.letter, '-');
    EXPECT_EQ(row.name.find('='), std::string_view::npos) << row.name;
    EXPECT_FALSE(!row.name.empty() && row.name[0] == '-') << row.name;
    EXPECT_NE(row.apply, nullptr);
  }
}

// The options of whole trees and file lists: long forms, and -0 alone.
TEST(CommandLine, TreeAndListOptions) {
  // Defaults: not recursive, no file list, LF as the list separator, progress shown.
  const Options plain = Read("zarizo", {"a"}).line.options;
  EXPECT_FALSE(plain.recursive);
  EXPECT_FALSE(plain.has_file_list);
  EXPECT_EQ(plain.list_separator, '\n');
  EXPECT_TRUE(plain.progress);

  // "--files-from" takes the next word "-" as the list name, even though "-" alone is otherwise an
  // option error. -0 makes NUL the list separator.
  Read all("diziv", {"--recursive", "--files-from", "-", "-0", "--no-progress", "x"});
  EXPECT_EQ(all.line.outcome, Outcome::Run);
  EXPECT_TRUE(all.line.options.recursive);
  EXPECT_TRUE(all.line.options.has_file_list);
  EXPECT_EQ(all.line.options.file_list, "-");
  EXPECT_EQ(all.line.options.list_separator, '\0');
  EXPECT_FALSE(all.line.options.progress);
  EXPECT_EQ(all.line.files, (Views{"x"}));
  // -r stays Restore under diziv.
  EXPECT_EQ(all.line.options.mode, Mode::Rename);

  // The value can also be joined with "=". --null sets the NUL separator just as -0 does.
  Read joined("zarizo", {"--files-from=list.txt", "--null"});
  EXPECT_EQ(joined.line.options.file_list, "list.txt");
  EXPECT_EQ(joined.line.options.list_separator, '\0');
  // The list's name is the next word, whatever it looks like.
  EXPECT_EQ(Read("zarizo", {"--files-from", "--recursive"}).line.options.file_list, "--recursive");

  // Each is an option error: -0 stands alone, so "-0x" fails; --files-from lacks its value;
  // switches refuse "=value"; "--recurse" is not a whole name.
  for (const Words& wrong : {Words{"-0x"}, Words{"--files-from"}, Words{"--recursive=yes"},
                             Words{"--null=1"}, Words{"--recurse"}}) {
    Read r("zarizo", wrong);
    EXPECT_EQ(r.line.outcome, Outcome::Error) << wrong[0];
    EXPECT_EQ(r.line.exit_code, 3) << wrong[0];
  }
}
