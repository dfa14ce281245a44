/*
 * Reads the command line in one left-to-right pass. Words that do not start with "-", and every
 * word after "--", become file words. Other words are looked up in an OptionRow table, whose apply
 * lambdas set fields of CommandLine. The mode starts as the one the program name picks, and the
 * mode options change it by their own rules. The pass stops at the first error, --help or
 * --version; only a finished Run gets the default Info mode and the template check. FileNames
 * turns wildcard words into names it owns and keeps views to them.
 */
#include "driver/command_line.h"

#include <algorithm>

#include "core/program_names.h"
#include "platform/platform.h"

namespace {

// Setting any outcome other than Run ends the argument loop in read_command_line.
void set_error(CommandLine& line, int exit_code, MessageId message) {
  line.outcome = Outcome::Error;
  line.exit_code = exit_code;
  line.message = message;
}

// Every unknown or malformed option, and a missing value word, exits with code 3.
void option_error(CommandLine& line) { set_error(line, 3, MessageId::UnknownOption); }

// The mode options act in the order given; which of them may change a mode
// already chosen (by the name or an earlier option) differs by letter.
constexpr OptionRow OPTIONS[] = {
    {'i', "", OptionValue::None, false,
     [](CommandLine& line, std::string_view) {
       // -i and -h only fill an empty mode, so a mode set by the name or an earlier option wins.
       if (line.options.mode == Mode::None) line.options.mode = Mode::Info;
     }},
    {'r', "", OptionValue::None, false,
     [](CommandLine& line, std::string_view) {
       // When the name's own mode is Rename, -r means Restore whatever came before. Otherwise it
       // only fills an empty mode.
       if (line.named_mode == Mode::Rename)
         line.options.mode = Mode::Restore;
       else if (line.options.mode == Mode::None)
         line.options.mode = Mode::Rename;
     }},
    {'o', "", OptionValue::None, false,
     [](CommandLine& line, std::string_view) {
       // -o overrides Rename as well as an empty mode. So under a neutral name "-r -o" ends as
       // Restore, while "-h -o" stays Html.
       if (line.options.mode == Mode::None || line.options.mode == Mode::Rename)
         line.options.mode = Mode::Restore;
     }},
    {'h', "", OptionValue::None, false,
     [](CommandLine& line, std::string_view) {
       if (line.options.mode == Mode::None) line.options.mode = Mode::Html;
     }},
    {'f', "", OptionValue::Word, false,
     [](CommandLine& line, std::string_view value) {
       line.options.name_template = value;
       line.options.template_from_file = false;
       // Each -f is counted, so check_template can reject a second one even though the last value
       // is kept.
       ++line.templates;
     }},
    {'v', "", OptionValue::None, false,
     [](CommandLine& line, std::string_view) {
       line.options.verbosity = Verbosity::ConfirmTemplate;
     }},
    {'V', "", OptionValue::None, false,
     [](CommandLine& line, std::string_view) { line.options.verbosity = Verbosity::ConfirmEach; }},
    {'u', "", OptionValue::None, false,
     [](CommandLine& line, std::string_view) { line.options.make_undo = true; }},
    // -n alone: "-nothing" is no dry run but an option error.
    {'n', "", OptionValue::None, true,
     [](CommandLine& line, std::string_view) { line.options.dry_run = true; }},
    // -D, -D1, -D2; any other level is -D.
    {'D', "", OptionValue::Tail, false,
     [](CommandLine& line, std::string_view level) {
       // The level is the tail after "-D": "-D1" gives ExifForName, "-D2" ExifForNameAndTime, and
       // "-D" or "-D7" FileTime.
       char c = level.empty() ? '\0' : level[0];
       line.options.date_source = c == '1'   ? DateSource::ExifForName
                                  : c == '2' ? DateSource::ExifForNameAndTime
                                             : DateSource::FileTime;
     }},
    {'\0', "recursive", OptionValue::None, false,
     [](CommandLine& line, std::string_view) { line.options.recursive = true; }},
    {'\0', "files-from", OptionValue::Word, false,
     [](CommandLine& line, std::string_view list) {
       // The flag is kept apart from the name because "--files-from=" gives an empty list name.
       line.options.has_file_list = true;
       line.options.file_list = list;
     }},
    {'0', "null", OptionValue::None, true,
     [](CommandLine& line, std::string_view) { line.options.list_separator = '\0'; }},
    {'\0', "no-progress", OptionValue::None, false,
     [](CommandLine& line, std::string_view) { line.options.progress = false; }},
    {'\0', "json", OptionValue::None, false,
     [](CommandLine& line, std::string_view) { line.options.json = true; }},
    {'\0', "summary", OptionValue::None, false,
     [](CommandLine& line, std::string_view) { line.options.summary = true; }},
    {'\0', "help", OptionValue::None, false,
     [](CommandLine& line, std::string_view) { line.outcome = Outcome::Help; }},
    {'\0', "version", OptionValue::None, false,
     [](CommandLine& line, std::string_view) { line.outcome = Outcome::Version; }},
};

const OptionRow* find_letter(std::span<const OptionRow> table, char letter) {
  // Long-only rows have letter '\0'. Returning early keeps a lone "-", whose letter comes in as
  // '\0', from matching them; it becomes an option error.
  if (letter == '\0') return nullptr;
  for (const OptionRow& row : table)
    if (row.letter == letter) return &row;
  return nullptr;
}

const OptionRow* find_name(std::span<const OptionRow> table, std::string_view name) {
  // Letter-only rows have an empty name, so an empty name must not be looked up.
  if (name.empty()) return nullptr;
  for (const OptionRow& row : table)
    if (row.name == name) return &row;
  return nullptr;
}

// Reads the option args[i] (it starts with "-" and is not "--"), and its
// value word if it takes one; returns the index of its last word.
size_t read_option(const ArgumentList& args, size_t i, std::span<const OptionRow> table,
                   CommandLine& line) {
  std::string_view word = args[i];
  const OptionRow* row = nullptr;
  std::string_view value;
  bool has_value = false;  // the value stands in the word itself
  // This is the long form, "--name" or "--name=value". A row that takes no value rejects "=value",
  // so "--json=1" is an error.
  if (word.size() > 2 && word[1] == '-') {
    std::string_view name = word.substr(2);
    size_t equals = name.find('=');
    if (equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }
    row = find_name(table, name);
    if (row != nullptr && row->value == OptionValue::None && has_value) row = nullptr;
  } else {
    // In the short form, for rows that are neither alone nor Tail, the characters after the letter
    // are ignored. For example, "-vx" acts as -v, and "-fabc" still takes the next word as its
    // value.
    row = find_letter(table, word.size() > 1 ? word[1] : '\0');
    if (row != nullptr && row->alone && word.size() > 2) row = nullptr;
    if (row != nullptr && row->value == OptionValue::Tail) {
      value = word.substr(2);
      has_value = true;
    }
  }
  if (row == nullptr) {
    option_error(line);
    return i;
  }
  // A Word value comes from "=value" or else the next word, even one starting with "-".
  if (row->value == OptionValue::Word && !has_value) {
    // Without its value word the command line is incomplete.
    if (i + 1 >= args.size()) {
      option_error(line);
      return i;
    }
    // Advancing i here makes the returned index skip the value word, so the caller does not read
    // it again as a file.
    value = args[++i];
  }
  row->apply(line, value);
  return i;
}

// The template is checked in every mode.
void check_template(CommandLine& line) {
  // More than one -f is rejected before the template is looked at.
  if (line.templates > 1) return set_error(line, 0, MessageId::TooManyTemplates);
  if (line.templates == 0) return;
  std::string& t = line.options.name_template;
  // ".%e" is appended unless the template already ends so; "%Y%m%d" becomes "%Y%m%d.%e". The
  // length is checked afterwards, so the suffix counts toward MAX_TEMPLATE_LENGTH.
  if (t.size() < 3 || t.compare(t.size() - 3, 3, ".%e") != 0) t += ".%e";
  if (t.size() > MAX_TEMPLATE_LENGTH) return set_error(line, 3, MessageId::BadTemplate);
  // Path separators and the other listed characters are rejected anywhere in the template.
  if (t.find_first_of("\\/:;*?\"<>|") != std::string::npos)
    return set_error(line, 3, MessageId::BadTemplate);
  // A template that only repeats the old name would match every name.
  if (t == "%b.%e") set_error(line, 3, MessageId::BadTemplate);
}

}  // namespace

// read_command_line takes the table as a parameter; this one is the table built into the program.
std::span<const OptionRow> option_table() { return OPTIONS; }

CommandLine read_command_line(const ArgumentList& args, std::string_view program_name,
                              std::span<const OptionRow> options) {
  CommandLine line;
  line.options.program_name = program_name;
  // The name's mode is kept apart from options.mode so -r can consult it after other options have
  // changed the mode.
  line.named_mode = mode_of_program(program_name);
  line.options.mode = line.named_mode;
  bool options_ended = false;
  // The loop stops at the first outcome other than Run, so in "--help --bogus" the second word is
  // never read and the result is Help.
  for (size_t i = 1; i < args.size() && line.outcome == Outcome::Run; ++i) {
    std::string_view word = args[i];
    // An empty word counts as a file word, and so does every word after "--".
    if (options_ended || word.empty() || word[0] != '-') {
      line.files.push_back(word);
    } else if (word == "--") {
      options_ended = true;
    } else {
      i = read_option(args, i, options, line);
    }
  }
  // Help, Version and errors return before the template check, so "-f a/b --help" still shows
  // help.
  if (line.outcome != Outcome::Run) return line;
  if (line.options.mode == Mode::None) line.options.mode = Mode::Info;
  check_template(line);
  return line;
}

// Two passes. The first expands each word containing "*" or "?" into its own block in matched_ and
// counts the names. The second takes views only after matched_ has stopped growing. Words without
// wildcards are stored as the same views the caller passed, so their storage must outlive this
// object.
FileNames::FileNames(const std::vector<std::string_view>& words, platform::Encoding encoding) {
  // Each wildcard's names in one block (each ended by a zero byte); the
  // list of names counted before it is made, so that it is made once.
  size_t count = 0;
  for (std::string_view word : words) {
    if (word.find_first_of("*?") == std::string_view::npos) {
      ++count;
      continue;
    }
    std::string& block = matched_.emplace_back();
    platform::expand_wildcard(std::string(word), encoding, &block, &unnamed_);
    // Each name in a block ends in a zero byte, so counting them gives the number of names.
    count += static_cast<size_t>(std::count(block.begin(), block.end(), '\0'));
  }
  names_.reserve(count);
  auto block = matched_.begin();
  for (std::string_view word : words) {
    if (word.find_first_of("*?") == std::string_view::npos) {
      names_.push_back(word);
      continue;
    }
    // Blocks are used in the same order as their wildcard words were expanded in the first pass.
    std::string_view names = *block++;
    for (size_t at = 0; at < names.size();) {
      // For example, "a\0bb\0" gives "a" and "bb"; "at" steps past each zero byte.
      size_t end = names.find('\0', at);
      names_.push_back(names.substr(at, end - at));
      at = end + 1;
    }
  }
}
