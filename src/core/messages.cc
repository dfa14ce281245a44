/*
 * Builds Report values from the message table. append_marked copies a text, replacing each mark by
 * its value, and marked starts a new Report from an id's text in a language. Each named helper
 * fills the marks of one row. error_number and name_error join their pieces without a table row.
 * The {why} values, which are table texts, are passed as text pieces.
 */
#include "core/messages.h"

#include <string>

namespace messages {

// Copies the text piece by piece: the text before each mark as text, then the mark's value as
// bytes or text by its kind. A mark with no value in marks stays as written; with only {name}
// given, "[{name}] {why}\n" yields "[", the name, "] {why}\n".
Report& append_marked(Report& report, std::string_view text, std::initializer_list<Mark> marks) {
  size_t done = 0;
  for (MarkAt m = find_mark(text); m.at != std::string_view::npos;
       m = find_mark(text, m.at + m.size)) {
    std::string_view mark = text.substr(m.at, m.size);
    for (const Mark& value : marks) {
      // When two values are given for one mark, the first one wins.
      if (value.mark != mark) continue;
      report.text(text.substr(done, m.at - done));
      if (value.kind == PieceKind::Bytes)
        report.bytes(value.value);
      else
        report.text(value.value);
      done = m.at + m.size;
      break;
    }
  }
  // The rest of the text after the last replaced mark, or all of it when no mark was replaced.
  return report.text(text.substr(done));
}

Report marked(Language language, MessageId id, std::initializer_list<Mark> marks) {
  Report report;
  append_marked(report, message_text(language, id), marks);
  return report;
}

Report not_a_picture(Language language, std::string_view name) {
  return marked(language, MessageId::NotAPicture, {{"{name}", name}});
}

Report cannot_create(Language language, std::string_view name) {
  return marked(language, MessageId::CannotCreate, {{"{name}", name}});
}

Report name_exists(Language language, std::string_view name) {
  return marked(language, MessageId::NameExists, {{"{name}", name}});
}

Report error_number(int error, std::string_view text) {
  return std::move(Report().textf("errno: %d ", error).text(text).text("\n"));
}

Report name_error(std::string_view name, std::string_view text) {
  return std::move(Report().bytes(name).text(": ").text(text).text("\n"));
}

Report reserved_name(Language language, std::string_view picture, std::string_view new_name) {
  return marked(language, MessageId::ReservedName, {{"{name}", picture}, {"{new name}", new_name}});
}

Report dry_rename(Language language, std::string_view old_name, std::string_view new_name,
                  bool damaged) {
  Report line =
      marked(language, MessageId::DryRename, {{"{name}", old_name}, {"{new name}", new_name}});
  if (damaged) line.text(message_text(language, MessageId::DryDamaged));
  return std::move(line.text("\n"));
}

Report dry_left_alone(Language language, std::string_view name, MessageId why) {
  return marked(language, MessageId::DryLeftAlone,
                {{"{name}", name}, {"{why}", message_text(language, why), PieceKind::Text}});
}

Report dry_new_name(Language language, std::string_view name, std::string_view new_name,
                    MessageId why) {
  return marked(language, MessageId::DryNewName,
                {{"{name}", name},
                 {"{new name}", new_name},
                 {"{why}", message_text(language, why), PieceKind::Text}});
}

Report dry_fits(Language language, std::string_view name, std::string_view name_template) {
  return marked(language, MessageId::DryFits, {{"{name}", name}, {"{template}", name_template}});
}

Report dry_unwritable(Language language, std::string_view directory) {
  return marked(language, MessageId::DryUnwritable, {{"{name}", directory}});
}

Report dry_page(Language language, std::string_view page, long long count) {
  // The count's conversion follows the page's name.
  std::string_view text = message_text(language, MessageId::DryPage);
  MarkAt m = find_mark(text);
  Report line;
  // The page name goes in as bytes outside textf, so a '%' in it is never read as a conversion.
  // Only the text after the first mark, holding %lld, is used as the format.
  line.text(text.substr(0, m.at)).bytes(page);
  line.textf(std::string(text.substr(m.at + m.size)).c_str(), count);
  return line;
}

}  // namespace messages
