// The command line: one pass over its words that sorts them into options,
// the template and file words, and the wildcard expansion of the file words.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/message_table.h"
#include "core/options.h"
#include "platform/paths.h"

inline constexpr size_t MAX_TEMPLATE_LENGTH = 1023;

// The command line's words: the process's own argv, read where it lies
// (no copy, so that a run over 100,000 names the shell expanded holds them
// once), or a list of its own.
class ArgumentList {
 public:
  ArgumentList(int argc, char** argv) : argv_(argv), argc_(argc < 0 ? 0 : size_t(argc)) {}
  ArgumentList(std::vector<std::string> words) : words_(std::move(words)), own_(true) {}

  size_t size() const { return own_ ? words_.size() : argc_; }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const {
    return own_ ? std::string_view(words_[i]) : std::string_view(argv_[i]);
  }

 private:
  char** argv_ = nullptr;
  size_t argc_ = 0;
  std::vector<std::string> words_;
  bool own_ = false;
};

// What the command line asks for: a run, or the usage or the version on
// standard output, or an error message on standard error.
enum class Outcome { Run, Help, Version, Error };

struct CommandLine {
  Outcome outcome = Outcome::Run;
  int exit_code = 0;    // the run's exit code when it ends here
  MessageId message{};  // Error: the message
  // Run: the settings (program name, mode, template, ...) and the file
  // words in their order, as views of the argument words, unexpanded.
  Options options;
  std::vector<std::string_view> files;
  // While the words are read: the mode the program name picked, and how
  // many templates (-f) came.
  Mode named_mode = Mode::None;
  int templates = 0;
};

// How an option takes its value.
enum class OptionValue : unsigned char {
  None,  // a switch; "--name=value" is an option error
  Word,  // the next word, whatever it looks like ("-f -f" has the template
         // "-f"); for the long form also "--name=value"
  Tail,  // the rest of its own word ("-D1"); for the long form "--name=value"
         // or nothing
};

// One option: its short form "-x" and/or its long form "--name", and what
// it does. Only the second character of a short word counts ("-verbose" is
// -v) unless the row says `alone`: then the word must be "-x" itself and a
// longer one is an option error. Long forms match whole words.
struct OptionRow {
  char letter;            // '\0': no short form
  std::string_view name;  // empty: no long form
  OptionValue value;
  bool alone;
  void (*apply)(CommandLine& line, std::string_view value);
};

// The program's options.
std::span<const OptionRow> option_table();

// Reads args (args[0] is the program path) in one pass, under the program
// name `program_name`: a word starting with "-" is an option, "--" ends
// the options, every other word is a file word. The first error, --help or
// --version ends the pass; an unknown option, a missing value and a value
// given to a switch are option errors. Then the mode falls back to Info and
// the template is checked.
CommandLine read_command_line(const ArgumentList& args, std::string_view program_name,
                              std::span<const OptionRow> options = option_table());

// The file words of a run with their wildcards expanded: a word holding
// "*" or "?" stands for the names it matches (itself when it matches none),
// every other word for itself. A matched name is a file name whatever it
// looks like. Views of the argument words are kept as views (a run over
// names the shell expanded holds one copy of them).
class FileNames {
 public:
  FileNames(const std::vector<std::string_view>& words, platform::Encoding encoding);
  FileNames(const FileNames&) = delete;
  FileNames& operator=(const FileNames&) = delete;

  const std::vector<std::string_view>& names() const { return names_; }
  // The entries that wildcards found and the system's code page of names
  // cannot write, as they are shown (platform::expand_wildcard): passed
  // over.
  const std::vector<std::string>& unnamed() const { return unnamed_; }

 private:
  // The names that each wildcard matched, in one block each (a deque never
  // moves them).
  std::deque<std::string> matched_;
  std::vector<std::string_view> names_;
  std::vector<std::string> unnamed_;
};
