#include "rename/reserved_names.h"

#include "platform/platform.h"

namespace {

bool is_digits(std::string_view text, size_t min, size_t max) {
  return text.size() >= min && text.size() <= max &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The name as the system compares it: on Windows without letter case and
// without the dots and blanks at its end.
std::string compared(std::string_view name, platform::PathSyntax syntax) {
  std::string out(name);
  if (syntax == platform::PathSyntax::Windows) {
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    for (char& c : out) c = fold(c);
  }
  return out;
}

// True when `name` is `base` followed by `suffix` and then, with
// `digits`, one or more digits.
bool is_base_with(std::string_view name, std::string_view base, std::string_view suffix,
                  bool digits = false) {
  if (!name.starts_with(base)) return false;
  name.remove_prefix(base.size());
  if (!name.starts_with(suffix)) return false;
  name.remove_prefix(suffix.size());
  return digits ? is_digits(name, 1, std::string_view::npos) : name.empty();
}

}  // namespace

bool is_reserved_name(std::string_view name, std::string_view counter_name,
                      std::string_view page_name, platform::PathSyntax syntax) {
  std::string n = compared(name, syntax);
  std::string counter = compared(counter_name, syntax);
  std::string page = compared(page_name, syntax);
  bool windows = syntax == platform::PathSyntax::Windows;
  // On Windows `n` and the bases are in small letters by now.
  if (n == counter || is_base_with(n, counter, ".old") || is_base_with(n, counter, ".lck") ||
      is_base_with(n, counter, ".tmp", true))
    return true;
  if (n == page || is_base_with(n, page, ".tmp", true)) return true;
  // Undo files: "U" and the run's date and time.
  if (n.size() > 15 && n[0] == (windows ? 'u' : 'U') &&
      is_digits(std::string_view(n).substr(1, 14), 14, 14)) {
    std::string_view extension = std::string_view(n).substr(15);
    return extension == (windows ? ".bat" : ".BAT") || extension == ".sh";
  }
  return false;
}

std::string temporary_name(std::string_view base, long pid) {
  return std::string(base) + ".tmp" + std::to_string(pid);
}

long temporary_process_id(std::string_view name, std::string_view base) {
  if (!is_base_with(name, base, ".tmp", true)) return -1;
  std::string_view digits = name.substr(base.size() + 4);
  if (digits.size() > 18) return -1;
  return std::stol(std::string(digits));
}

bool is_temporary_content(std::string_view bytes) {
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return false;
  }
  return true;
}

void remove_leftover_temporaries(platform::Directory& dir, const std::string& base) {
  for (const std::string& name : dir.names_with_prefix(base + ".tmp")) {
    long pid = temporary_process_id(name, base);
    if (pid < 0 || pid == platform::process_id() || platform::process_exists(pid)) continue;
    // Its head tells text from a picture; a link or anything but a
    // regular file is never read nor removed.
    std::string bytes;
    if (!dir.read_file(name, 64 * 1024, &bytes).ok() || !is_temporary_content(bytes)) continue;
    dir.remove_file(name);
  }
}
