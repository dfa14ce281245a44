#include "rename/rename.h"

#include <cerrno>
#include <cstdint>

#include "core/messages.h"
#include "platform/paths.h"
#include "rename/picture_date.h"
#include "rename/reserved_names.h"
#include "rename/template_expand.h"

std::string new_name_for(const FileEntry& entry, std::string_view templ, int counter,
                         platform::Encoding encoding) {
  std::string name = expand_template(templ, entry, counter, SIZE_MAX);
  // A name longer than the limit is cut there, never inside a character.
  if (entry.status == Verdict::Ok)
    return name.substr(0, platform::cut_length(name, MAX_NAME_LENGTH, encoding));

  size_t dot = name.rfind('.');
  size_t at = dot == std::string::npos ? name.size() : dot;
  name.insert(at, BAD_MARKER);
  if (name.size() <= MAX_NAME_LENGTH) return name;
  size_t tail = name.size() - at;  // ".bad" and the extension
  if (tail > MAX_NAME_LENGTH) {
    return name.substr(0, platform::cut_length(name, MAX_NAME_LENGTH, encoding));
  }
  size_t head =
      platform::cut_length(std::string_view(name).substr(0, at), MAX_NAME_LENGTH - tail, encoding);
  return name.substr(0, head) + name.substr(at);
}

std::string restore_name(const FileEntry& entry) {
  // A name without a "." was renamed to one that ends in its last ".".
  if (entry.extension.empty()) return entry.base_name;
  return entry.base_name + "." + entry.extension;
}

namespace {

bool is_reserved(std::string_view new_name, const OwnNames& own) {
  return is_reserved_name(new_name, own.counter_name, own.page_name, platform::path_syntax());
}

}  // namespace

RenameResult rename_entry(platform::Directory& dir, const FileEntry& entry,
                          const std::string& new_name, bool ask_first, const OwnNames& own,
                          Console& console, UndoFile* undo, std::string_view undo_dir,
                          std::string_view shown_dir) {
  RenameResult result;
  result.old_name = std::string(shown_dir) + entry.name;
  result.new_name = std::string(shown_dir) + new_name;

  // A name of the program's own files would be taken for one of them
  // (a temporary's clean-up could remove the picture).
  if (is_reserved(new_name, own)) {
    result.outcome = RenameOutcome::Reserved;
    return result;
  }
  bool recorded = undo != nullptr && undo->is_open();
  bool prompt = ask_first;
  bool plain = platform::is_plain_file_name(new_name);
  // A taken name is found before a question is asked, an undo line is
  // written or a name with a directory part is refused. Otherwise the
  // rename itself, which never replaces, tells (EEXIST) with the same
  // outcome and one system call less.
  if ((recorded || prompt || !plain) && dir.exists(new_name)) {
    result.outcome = RenameOutcome::Exists;
    return result;
  }
  if (prompt && !console.ask_yes_no(MessageId::RenameAsk)) {
    result.outcome = RenameOutcome::Declined;
    return result;
  }
  if (!plain) {
    // A name with a directory part or a NUL byte.
    result.error = platform::failure(EINVAL);
    return result;
  }
  // The undo line goes first: a rename is never without its record. A
  // kill between the two leaves a line whose new name does not exist, so
  // replaying it changes nothing.
  if (recorded) {
    result.error = undo->add(undo_dir, new_name, entry.name);
    if (!result.error.ok()) return result;
  }
  result.error = dir.rename_no_replace(entry.name, new_name);
  if (!result.error.ok()) {
    if (recorded) result.undo_error = undo->take_back();
    result.outcome =
        platform::is_exists_error(result.error) ? RenameOutcome::Exists : RenameOutcome::Failed;
    return result;
  }
  result.outcome = RenameOutcome::Renamed;
  if (entry.has_taken_time)
    result.time_error = set_file_time(dir, new_name, entry.taken_time, !entry.writable);
  return result;
}

bool got_its_name(const RenameResult& result) {
  switch (result.outcome) {
    case RenameOutcome::Renamed:
    case RenameOutcome::Declined: return true;
    case RenameOutcome::Exists: return result.new_name == result.old_name;
    case RenameOutcome::Reserved:
    case RenameOutcome::Failed: return false;
  }
  return false;
}

Report rename_pair(std::string_view old_name, std::string_view new_name) {
  return std::move(Report().text("[").bytes(old_name).text("]->[").bytes(new_name).text("] "));
}

Report rename_message(const RenameResult& result, Language language) {
  switch (result.outcome) {
    case RenameOutcome::Exists: return messages::name_exists(language, result.new_name);
    case RenameOutcome::Reserved:
      return messages::reserved_name(language, result.old_name, result.new_name);
    case RenameOutcome::Failed:
      return messages::error_number(result.error.error, result.error.text);
    case RenameOutcome::Declined:
    case RenameOutcome::Renamed: break;
  }
  return Report();
}

void report_rename(const RenameResult& result, bool asked_first, Console& console) {
  if (result.outcome == RenameOutcome::Declined) return;
  if (Report message = rename_message(result, console.language()); !message.empty())
    console.err(message);
  // Without a prompt nothing else ends the line begun with the pair.
  if (!asked_first) console.err_text("\n");
  rename_notes(result, console);
}

void rename_notes(const RenameResult& result, Console& console) {
  for (const platform::Result* r : {&result.undo_error, &result.time_error})
    if (!r->ok()) console.err(messages::error_number(r->error, r->text));
}

RenameResult restore_entry(platform::Directory& dir, const FileEntry& entry, const OwnNames& own,
                           std::string_view shown_dir) {
  RenameResult result;
  const std::string target = restore_name(entry);
  result.old_name = std::string(shown_dir) + entry.name;
  result.new_name = std::string(shown_dir) + target;
  if (is_reserved(target, own)) {
    result.outcome = RenameOutcome::Reserved;
    return result;
  }
  if (dir.exists(target)) {
    result.outcome = RenameOutcome::Exists;
  } else {
    result.error = dir.rename_no_replace(entry.name, target);
    result.outcome = result.error.ok()                         ? RenameOutcome::Renamed
                     : platform::is_exists_error(result.error) ? RenameOutcome::Exists
                                                               : RenameOutcome::Failed;
  }
  return result;
}

Report restore_message(const RenameResult& result, Language language) {
  switch (result.outcome) {
    case RenameOutcome::Reserved:
      return messages::reserved_name(language, result.old_name, result.new_name);
    case RenameOutcome::Exists: return messages::name_exists(language, result.new_name);
    case RenameOutcome::Failed:
      // Restore shows the system's error in brackets.
      return std::move(
          Report().textf("errno: %d [", result.error.error).text(result.error.text).text("]\n"));
    case RenameOutcome::Declined:
    case RenameOutcome::Renamed: break;
  }
  return Report();
}

void report_restore(const RenameResult& result, Console& console) {
  Report message = restore_message(result, console.language());
  if (message.empty()) return;
  // The system's error goes to standard output.
  if (result.outcome == RenameOutcome::Failed)
    console.out(message);
  else
    console.err(message);
}
