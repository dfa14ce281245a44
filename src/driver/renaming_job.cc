/*
 * These are the steps that the rename and restore jobs share. read_word reads a word into entry_
 * and counts it. object() writes the JSON object of the current word, using word_ and name_, so
 * read_word must come first. shown() gives a name as lines print it. plan_name acts out a dry
 * run's rename against one PlannedNames for each directory, kept for the whole run.
 */
#include "driver/renaming_job.h"

#include <optional>

#include "core/messages.h"
#include "driver/json_objects.h"
#include "rename/reserved_names.h"

RenamingJob::RenamingJob(const Options& options, Console& console)
    : Job(options, console),
      console_(console),
      counter_(counter_settings(options)),
      own_names_{options.counter_file_name, options.page_file_name},
      dry_run_(options.dry_run),
      show_paths_(options.recursive) {}

Reading RenamingJob::read_word(PictureDirectory& dir, const std::string& name,
                               const std::string& word, PictureFacts* facts, bool* go_on) {
  // These are set first, so that every object() for this word carries its path.
  word_ = word;
  name_ = name;
  const bool json = script_.json();
  platform::Result unreadable;
  // Links are refused. The reason is only collected with --json, where it goes into the object.
  Reading read = read_picture(dir, name, word, platform::Links::Refuse, entry_, buffer_, console_,
                              facts, json ? &unreadable : nullptr);
  if (read == Reading::Failed) {
    // script_.unreadable counts the failure; with "failed", a refused link or non-regular file
    // gets that action instead of a bare error.
    failed_ = true;
    *go_on = script_.unreadable(word, unreadable, "failed");
  } else if (read == Reading::NoPicture) {
    // A word that is no picture is counted apart from failures.
    ++script_.counts().not_picture;
    Report said =
        messages::dry_left_alone(console_.language(), shown(dir, name), MessageId::DryNotAPicture);
    if (json) {
      *go_on = object({}, "left", "not-a-picture", said);
    } else {
      if (dry_run_) console_.out(said);
      *go_on = true;
    }
  } else {
    // Only pictures add to OK/BAD and the formats.
    script_.counts().picture(entry_);
  }
  return read;
}

bool RenamingJob::object(std::string_view new_name, std::string_view action,
                         std::string_view reason, const Report& message) {
  // An empty new name leaves the new path out. Any other name becomes a path beside the word.
  std::string new_path = new_name.empty() ? std::string() : sibling_path(word_, name_, new_name);
  action_object(script_.object(), word_, new_path, action, reason, message);
  return script_.send();
}

std::string RenamingJob::shown(const PictureDirectory& dir, const std::string& name) const {
  return show_paths_ ? dir.prefix() + name : name;
}

bool RenamingJob::plan_name(PictureDirectory& dir, const std::string& new_name, bool plain_only,
                            bool damaged, std::string_view would) {
  // The same planned names are used across the whole dry run, so a name given earlier counts as
  // taken.
  PlannedNames& names = planned_names(planned_, dir, console_);
  std::optional<MessageId> why;
  std::string_view reason;
  // The checks go in order: kept name, then taken, then not plain. The first one that holds
  // decides.
  if (is_reserved_name(new_name, own_names_.counter_name, own_names_.page_name,
                       platform::path_syntax())) {
    why = MessageId::DryNameReserved;
    reason = "reserved";
  } else if (names.exists(dir.files(), new_name)) {
    why = MessageId::DryNameExists;
    reason = "exists";
  } else if (plain_only && !platform::is_plain_file_name(new_name)) {
    why = MessageId::DryNameNotPlain;
    reason = "rename-failed";
  }
  if (why) {
    // The run itself would leave the picture without its name, unless
    // the name it finds taken is its own (got_its_name).
    bool own = *why == MessageId::DryNameExists && new_name == entry_.name;
    // A taken name that is the picture's own is left alone without counting as a failure, the same
    // way got_its_name treats it in a real run.
    if (!own) {
      failed_ = true;
      ++script_.counts().failed;
    }
    Report said = messages::dry_new_name(console_.language(), shown(dir, entry_.name),
                                         shown(dir, new_name), *why);
    if (script_.json()) return object(new_name, own ? "left" : "failed", reason, said);
    console_.out(said);
    return true;
  }
  // The old name becomes free and the new one taken for later plans.
  names.move(entry_.name, new_name);
  if (script_.json()) return object(new_name, would);
  console_.out(messages::dry_rename(console_.language(), shown(dir, entry_.name),
                                    shown(dir, new_name), damaged));
  return true;
}
