// Matching a file name against a name template: could the template have
// made this name, and which old base name did its "%b" embed?
//
// Both the name and the template are split at their last "." into a base
// part and an extension part, the base parts into tokens at the separator
// characters they have in common, and the tokens are compared pairwise.
// What each directive accepts is in core/template_directives.h.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/template_directives.h"

// The characters that may separate tokens, in the order they are tried.
inline constexpr char SEPARATOR_CHARS[] = " !#$&'()+,-.=@[]^_`{}~";

// The characters of `set`, in the set's order, that occur anywhere in
// `text`. Its size is their number.
std::string chars_in_set(std::string_view text, std::string_view set);

// The next token of `text` from *pos: it runs up to, not including, the
// next separator after its first character (so a token may begin with a
// separator). Moves *pos past it. False when the text is used up.
bool next_token(std::string_view text, size_t* pos, std::string_view separators,
                std::string_view* token);

// Decimal digits read from text at *pos, at most max_count of them.
struct Digits {
  int count = 0;
  long long value = -1;  // -1 when no digit was read
};
Digits read_digits(std::string_view text, size_t* pos, int max_count);

// The length of the first word of the list that begins `text`, letter case
// ignored; 0 when none does.
size_t match_word(std::span<const char* const> words, std::string_view text);

// The length of the first extension of EXTENSION_GROUPS that begins `text`,
// letter case ignored; 0 when none does.
size_t match_extension(std::string_view text);

// For "%b" and its kind: `suffix` is the template text after the directive
// in its token, `rest` the name token's text not yet matched. Captures what
// stands in front of the suffix at the end of `rest` ("%%" in the suffix is
// one "%", "%" before another character is dropped). False (and an empty
// capture) when the end of `rest` is not the suffix.
bool capture_rest(std::string* capture, std::string_view suffix, std::string_view rest);

// What a successful match found.
struct MatchCapture {
  bool has_base_name = false;  // the template holds "%b"
  std::string base_name;
};

// Whether one name token fits one template token. Name text left over when
// the template token is used up is ignored.
bool match_token(std::string_view templ_token, std::string_view name_token, MatchCapture* capture);

// How a name is held against a template. Renaming is generous: a name
// whose base part shares a separator character with the template's base
// part counts as renamed already (SharedSeparatorFits), without a capture.
// Restoring holds the whole name against the whole template (Whole): after
// ".bad" is taken off, the template's base part must make all of the name's
// base part; "%b", "%Z", "%o" and "%g" take any text, separators and dots
// included ("%b" the shortest text that is not empty, the others the
// shortest, left to right; "%b" takes nothing only when nothing else fits);
// "%x" and "%X" take 1 to 10 digits on each side; "%e" also takes an empty
// extension (the name ends in its last "."). The extension part fits as in
// Strict.
enum class MatchRule { Strict, SharedSeparatorFits, Whole };

// Whether a name fits a template, and the old base name that the
// template's "%b" embedded in it.
struct TemplateMatch {
  bool fits = false;
  MatchCapture capture;  // only ever set on a fit
  // CounterFile::fits: the first template that the name fits.
  std::string fitted_template;
};

// Matches the file part of `name` against `templ`.
TemplateMatch match_template(std::string_view name, std::string_view templ,
                             MatchRule rule = MatchRule::Strict);
