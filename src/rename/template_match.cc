#include "rename/template_match.h"

#include <cstring>
#include <vector>

#include "rename/rename.h"
#include "rename/template_expand.h"

namespace {

unsigned char fold(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

bool starts_with_folded(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (fold(text[i]) != fold(word[i])) return false;
  return true;
}

// Exactly `count` digits whose value lies in [low, high].
bool take_number(std::string_view name, size_t* pos, int count, long long low, long long high) {
  Digits d = read_digits(name, pos, count);
  return d.count == count && d.value >= low && d.value <= high;
}

bool take_word(std::span<const char* const> words, std::string_view name, size_t* pos) {
  size_t length = match_word(words, name.substr(*pos));
  *pos += length;
  return length > 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string_view> tokens_of(std::string_view base, std::string_view extension,
                                        std::string_view separators) {
  std::vector<std::string_view> tokens;
  size_t pos = 0;
  std::string_view token;
  while (next_token(base, &pos, separators, &token)) tokens.push_back(token);
  tokens.push_back(extension);
  return tokens;
}

}  // namespace

std::string chars_in_set(std::string_view text, std::string_view set) {
  std::string found;
  for (char c : set)
    if (text.find(c) != std::string_view::npos) found += c;
  return found;
}

bool next_token(std::string_view text, size_t* pos, std::string_view separators,
                std::string_view* token) {
  if (*pos >= text.size()) return false;
  size_t end = text.find_first_of(separators, *pos + 1);
  if (end == std::string_view::npos) end = text.size();
  *token = text.substr(*pos, end - *pos);
  *pos = end;
  return true;
}

Digits read_digits(std::string_view text, size_t* pos, int max_count) {
  Digits d;
  while (d.count < max_count && *pos < text.size() && is_digit(text[*pos])) {
    long long digit = text[*pos] - '0';
    if (d.value < 0) d.value = 0;
    // Only short runs are compared by value; long ones saturate.
    d.value = d.value > (1LL << 56) ? d.value : d.value * 10 + digit;
    ++d.count;
    ++*pos;
  }
  return d;
}

size_t match_word(std::span<const char* const> words, std::string_view text) {
  for (const char* word : words) {
    std::string_view w(word);
    if (!w.empty() && starts_with_folded(text, w)) return w.size();
  }
  return 0;
}

size_t match_extension(std::string_view text) {
  for (const ExtensionGroup& group : EXTENSION_GROUPS)
    for (std::string_view word : group.words)
      if (!word.empty() && starts_with_folded(text, word)) return word.size();
  return 0;
}

bool capture_rest(std::string* capture, std::string_view suffix, std::string_view rest) {
  // The suffix as the expansion writes it: "%%" is one "%", "%c" is c.
  std::string literal;
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (suffix[i] == '%' && i + 1 < suffix.size()) ++i;
    literal += suffix[i];
  }
  if (rest.size() < literal.size() ||
      rest.substr(rest.size() - literal.size()) != std::string_view(literal)) {
    capture->clear();
    return false;
  }
  capture->assign(rest.substr(0, rest.size() - literal.size()));
  return true;
}

namespace {

// What a directive that matches a stretch of its own accepts at *n of the
// name; `t` is past the directive in the template token.
bool take_directive(const Directive& d, char letter, std::string_view templ, size_t* t,
                    std::string_view name, size_t* n) {
  switch (d.accepts) {
    case Accepts::Number: return take_number(name, n, d.digits, d.low, d.high);
    case Accepts::Word: return take_word(d.words, name, n);
    case Accepts::WordOrLetter:
      if (take_word(d.words, name, n)) return true;
      if (*n >= name.size() || name[*n] != letter) return false;
      ++*n;
      return true;
    case Accepts::Extension: {
      size_t length = match_extension(name.substr(*n));
      *n += length;
      return length > 0;
    }
    case Accepts::Size:
      if (read_digits(name, n, 4).count == 0 || *n >= name.size() ||
          (name[*n] != 'x' && name[*n] != 'X'))
        return false;
      ++*n;
      return read_digits(name, n, 4).count > 0;
    case Accepts::Counter: return read_digits(name, n, 32).count > 0;
    case Accepts::CounterOfDigits:
      // "%3n" numbers like "%n"; a digit before anything else is nothing.
      if (*t < templ.size() && templ[*t] == 'n') {
        ++*t;
        return read_digits(name, n, 32).count > 0;
      }
      return true;
    case Accepts::Directives: {
      std::string_view list = d.directives;
      for (size_t i = 0; i + 1 < list.size(); i += 2) {
        size_t end = list.size();
        if (!take_directive(*find_directive(list[i + 1]), list[i + 1], list, &end, name, n))
          return false;
      }
      return true;
    }
    case Accepts::Nothing: return true;
    case Accepts::BaseName:
    case Accepts::Anything:
    case Accepts::Letter: break;  // matched by the caller
  }
  return false;
}

}  // namespace

bool match_token(std::string_view templ, std::string_view name, MatchCapture* capture) {
  size_t t = 0, n = 0;
  while (t < templ.size()) {
    char c = templ[t];
    if (c != '%') {
      if (n >= name.size() || name[n] != c) return false;
      ++t;
      ++n;
      continue;
    }
    // A "%" that ends the token matches nothing: whatever the expansion made
    // of it stands at the start of the next token.
    if (t + 1 == templ.size()) return true;
    char letter = templ[t + 1];
    t += 2;
    const Directive* d = find_directive(letter);
    switch (d ? d->accepts : Accepts::Letter) {
      case Accepts::BaseName: {
        std::string captured;
        if (!capture_rest(&captured, templ.substr(t), name.substr(n))) return false;
        capture->has_base_name = true;
        capture->base_name = std::move(captured);
        return true;
      }
      case Accepts::Anything: {
        std::string discarded;
        return capture_rest(&discarded, templ.substr(t), name.substr(n));
      }
      case Accepts::Letter:  // "%%" stands for "%", "%E" for "E", as in the expansion
        if (n >= name.size() || name[n] != letter) return false;
        ++n;
        break;
      default:
        if (!take_directive(*d, letter, templ, &t, name, &n)) return false;
        break;
    }
  }
  return true;
}

namespace {

// The whole-name matcher (MatchRule::Whole) reads a template part as a
// list of steps, each taking a stretch of the name.
struct Step {
  enum Kind { Char, Take, Free } kind;
  char c = 0;                    // Char: the character; Take: the directive's letter
  const Directive* d = nullptr;  // Take
  bool capture = false;          // Free: "%b", whose text is the old base name
};

void add_steps(std::string_view templ, std::vector<Step>* steps) {
  for (size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] != '%') {
      steps->push_back({Step::Char, templ[i]});
      continue;
    }
    // A "%" that ends the part matches nothing: whatever the expansion made
    // of it stands at the start of the next part.
    if (i + 1 == templ.size()) return;
    char letter = templ[++i];
    const Directive* d = find_directive(letter);
    switch (d ? d->accepts : Accepts::Letter) {
      case Accepts::Letter: steps->push_back({Step::Char, letter}); break;
      case Accepts::BaseName: steps->push_back({Step::Free, 0, nullptr, true}); break;
      case Accepts::Anything: steps->push_back({Step::Free}); break;
      case Accepts::Directives: add_steps(d->directives, steps); break;
      case Accepts::CounterOfDigits:
        // "%3n" numbers like "%n"; a digit before anything else is nothing.
        if (i + 1 < templ.size() && templ[i + 1] == 'n')
          steps->push_back({Step::Take, 'n', find_directive(templ[++i])});
        break;
      case Accepts::Nothing: break;
      default: steps->push_back({Step::Take, letter, d}); break;
    }
  }
}

size_t digit_run(std::string_view text, size_t at, size_t most) {
  size_t count = 0;
  while (count < most && at + count < text.size() && is_digit(text[at + count])) ++count;
  return count;
}

// Calls `end(e)` for each place e where a Char or Take step that begins at
// `n` of `text` may end, the preferred first (longer digit runs before
// shorter ones), until it returns true.
template <typename End>
void step_ends(const Step& step, std::string_view text, size_t n, End end) {
  std::string_view rest = text.substr(n);
  if (step.kind == Step::Char) {
    if (!rest.empty() && rest[0] == step.c) end(n + 1);
    return;
  }
  const Directive& d = *step.d;
  switch (d.accepts) {
    case Accepts::Number: {
      size_t at = n;
      if (take_number(text, &at, d.digits, d.low, d.high)) end(at);
      return;
    }
    case Accepts::Word:
    case Accepts::WordOrLetter:
      for (const char* word : d.words)
        if (*word != '\0' && starts_with_folded(rest, word) && end(n + std::strlen(word))) return;
      if (d.accepts == Accepts::WordOrLetter && !rest.empty() && rest[0] == step.c) end(n + 1);
      return;
    case Accepts::Extension:
      for (const ExtensionGroup& group : EXTENSION_GROUPS)
        for (std::string_view word : group.words)
          if (!word.empty() && starts_with_folded(rest, word) && end(n + word.size())) return;
      // A name without a "." gave an empty extension.
      if (rest.empty()) end(n);
      return;
    case Accepts::Size: {
      constexpr size_t MOST = 10;
      size_t width = digit_run(text, n, MOST + 1);
      if (width == 0 || width > MOST || n + width >= text.size() ||
          (text[n + width] != 'x' && text[n + width] != 'X'))
        return;
      size_t at = n + width + 1;
      for (size_t height = digit_run(text, at, MOST); height > 0; --height)
        if (end(at + height)) return;
      return;
    }
    case Accepts::Counter:
      for (size_t count = digit_run(text, n, 32); count > 0; --count)
        if (end(n + count)) return;
      return;
    default: return;
  }
}

// Whether `steps` make all of `text` (or, with `prefix`, its beginning),
// and the text of the last "%b" (has_base_name set) when they do.
bool make_whole(const std::vector<Step>& steps, std::string_view text, bool prefix,
                MatchCapture* capture) {
  // can[i][n]: steps i... make text n... ; from the last step backwards.
  const size_t width = text.size() + 1;
  std::vector<char> can((steps.size() + 1) * width, 0);
  auto at = [&](size_t i, size_t n) -> char& { return can[i * width + n]; };
  for (size_t n = 0; n < width; ++n) at(steps.size(), n) = prefix || n == text.size();
  for (size_t i = steps.size(); i-- > 0;) {
    if (steps[i].kind == Step::Free) {
      char later = 0;  // some end at or after n will do
      for (size_t n = width; n-- > 0;) at(i, n) = later = later || at(i + 1, n);
      continue;
    }
    for (size_t n = 0; n < width; ++n)
      step_ends(steps[i], text, n, [&](size_t e) { return at(i, n) = at(i + 1, e); });
  }
  if (!at(0, 0)) return false;
  // The way through that the rules prefer, step by step.
  size_t n = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    size_t next = n;
    if (steps[i].kind == Step::Free) {
      // "%b" is empty only when nothing else fits; the others the shortest.
      size_t first = steps[i].capture && n < text.size() ? n + 1 : n;
      next = first;
      while (next < width && !at(i + 1, next)) ++next;
      if (next == width) next = n;
      if (steps[i].capture) {
        capture->has_base_name = true;
        capture->base_name.assign(text.substr(n, next - n));
      }
    } else {
      step_ends(steps[i], text, n, [&](size_t e) {
        next = e;
        return at(i + 1, e) != 0;
      });
    }
    n = next;
  }
  return true;
}

TemplateMatch match_whole(std::string_view name, std::string_view templ) {
  TemplateMatch match;
  size_t name_dot = name.rfind('.');
  size_t templ_dot = templ.rfind('.');
  if (name_dot == std::string_view::npos || templ_dot == std::string_view::npos) return match;
  std::string_view name_base = name.substr(0, name_dot), name_ext = name.substr(name_dot);
  std::vector<Step> base_steps, ext_steps;
  add_steps(templ.substr(0, templ_dot), &base_steps);
  add_steps(templ.substr(templ_dot), &ext_steps);

  MatchCapture capture;
  // A damaged picture's name carries the marker before its extension; a
  // base name that only ends like the marker is tried as it is after that.
  const std::string_view marker(BAD_MARKER);
  bool fits = name_base.ends_with(marker) &&
              make_whole(base_steps, name_base.substr(0, name_base.size() - marker.size()), false,
                         &capture);
  if (!fits) fits = make_whole(base_steps, name_base, false, &capture);
  // The extension part fits when the template's makes its beginning.
  if (!fits || !make_whole(ext_steps, name_ext, true, &capture)) return match;
  match.fits = true;
  match.capture = std::move(capture);
  return match;
}

}  // namespace

TemplateMatch match_template(std::string_view name, std::string_view templ, MatchRule rule) {
  if (rule == MatchRule::Whole) return match_whole(name, templ);
  TemplateMatch match;
  // Names are matched byte by byte, whatever the encoding of names. The
  // name is a file part: any "\" in it is a byte of the name.
  size_t name_dot = name.rfind('.');
  size_t templ_dot = templ.rfind('.');
  if (name_dot == std::string_view::npos || templ_dot == std::string_view::npos) return match;
  std::string_view name_base = name.substr(0, name_dot), name_ext = name.substr(name_dot);
  std::string_view templ_base = templ.substr(0, templ_dot), templ_ext = templ.substr(templ_dot);

  std::string separators = chars_in_set(templ_base, chars_in_set(name_base, SEPARATOR_CHARS));
  if (rule == MatchRule::SharedSeparatorFits && !separators.empty()) {
    match.fits = true;
    return match;
  }

  std::vector<std::string_view> name_tokens = tokens_of(name_base, name_ext, separators);
  std::vector<std::string_view> templ_tokens = tokens_of(templ_base, templ_ext, separators);

  // A damaged picture's name carries the marker before its extension.
  if (name_tokens.size() >= 2) {
    std::string_view& last = name_tokens[name_tokens.size() - 2];
    const std::string_view marker(BAD_MARKER);
    if (last.ends_with(marker)) {
      if (last.size() > marker.size())
        last.remove_suffix(marker.size());
      else
        name_tokens.erase(name_tokens.end() - 2);
    }
  }
  if (name_tokens.size() != templ_tokens.size()) return match;

  MatchCapture capture;
  for (size_t i = 0; i < name_tokens.size(); ++i)
    if (!match_token(templ_tokens[i], name_tokens[i], &capture)) return match;
  match.fits = true;
  match.capture = std::move(capture);
  return match;
}
