#include "driver/renaming_job.h"

#include "core/messages.h"
#include "driver/json_objects.h"

RenamingJob::RenamingJob(const Options& options, Console& console)
    : Job(options, console),
      console_(console),
      counter_(counter_settings(options)),
      own_names_{options.counter_file_name, options.page_file_name},
      dry_run_(options.dry_run),
      show_paths_(options.recursive) {}

Reading RenamingJob::read_word(PictureDirectory& dir, const std::string& name,
                               const std::string& word, PictureFacts* facts, bool* go_on) {
  word_ = word;
  name_ = name;
  const bool json = script_.json();
  platform::Result unreadable;
  Reading read = read_picture(dir, name, word, platform::Links::Refuse, entry_, buffer_, console_,
                              facts, json ? &unreadable : nullptr);
  if (read == Reading::Failed) {
    failed_ = true;
    *go_on = script_.unreadable(word, unreadable, "failed");
  } else if (read == Reading::NoPicture) {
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
    script_.counts().picture(entry_);
  }
  return read;
}

bool RenamingJob::object(std::string_view new_name, std::string_view action,
                         std::string_view reason, const Report& message) {
  std::string new_path = new_name.empty() ? std::string() : sibling_path(word_, name_, new_name);
  action_object(script_.object(), word_, new_path, action, reason, message);
  return script_.send();
}

std::string RenamingJob::shown(const PictureDirectory& dir, const std::string& name) const {
  return show_paths_ ? dir.prefix() + name : name;
}
