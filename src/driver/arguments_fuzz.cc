// Fuzz target: arbitrary command lines through the one pass that reads
// them. The input is the words split at NUL bytes: the first word is the
// program's name, the others its arguments.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/usage.h"
#include "driver/command_line.h"

namespace {

// The run stops here when a result breaks the grammar's promises.
void check(bool holds) {
  if (!holds) std::abort();
}

// The file words are words of the command line itself, in its order.
void check_files(const std::vector<std::string_view>& files, const ArgumentList& args) {
  size_t next = 1;
  for (std::string_view file : files) {
    while (next < args.size() && args[next].data() != file.data()) ++next;
    check(next < args.size() && args[next].size() == file.size());
    ++next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += static_cast<char>(data[i]);
  }
  const std::string program = words[0];
  const ArgumentList args(std::move(words));
  const CommandLine line = read_command_line(args, program);
  switch (line.outcome) {
    case Outcome::Run:
      check(line.options.mode != Mode::None);
      check_files(line.files, args);
      break;
    case Outcome::Error:
      check(!message_text(Language::English, line.message).empty());
      check(line.exit_code == 0 || line.exit_code == 3);
      break;
    case Outcome::Help: check(!usage_text(Language::Japanese, program).empty()); break;
    case Outcome::Version: break;
  }
  return 0;
}
