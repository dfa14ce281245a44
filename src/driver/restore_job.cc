#include "driver/restore_job.h"

#include "core/messages.h"
#include "rename/rename.h"
#include "rename/reserved_names.h"

RestoreJob::RestoreJob(const Options& options, Console& console)
    : console_(console),
      counter_(counter_settings(options)),
      own_names_{options.counter_file_name, options.page_file_name},
      dry_run_(options.dry_run) {
  if (counter_.name_template) f_template_ = *counter_.name_template;
}

bool RestoreJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  Reading read = dir == nullptr ? Reading::Failed
                                : read_picture(*dir, name, word, platform::Links::Refuse, entry_,
                                               buffer_, console_);
  if (read != Reading::Picture) {
    failed_ |= read == Reading::Failed;
    if (dry_run_ && read == Reading::NoPicture)
      console_.out(messages::dry_left_alone(name, messages::DRY_NOT_A_PICTURE));
    return true;
  }
  // The -f template, then the last one of the counter file.
  TemplateChoice choice;
  choice.first = f_template_;
  choice.last_only = true;
  choice.rule = MatchRule::Whole;
  CounterFile* counter = usable_counter(*dir, counter_, console_);
  if (counter == nullptr) {
    failed_ = true;
    return true;
  }
  TemplateMatch match = counter->fits(entry_.name, choice);
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (!dry_run_) {
    if (match.fits && !got_its_name(restore_entry(dir->files(), entry_, own_names_, console_)))
      failed_ = true;
    return true;
  }
  if (!match.fits) {
    console_.out(messages::dry_left_alone(entry_.name, messages::DRY_FITS_NO_TEMPLATE));
    return true;
  }
  // As restore_entry would go, without a change; a name the run could not
  // give is a failure here as there.
  std::string target = restore_name(entry_);
  PlannedNames& names = planned_names(planned_, *dir, console_);
  if (is_reserved_name(target, own_names_.counter_name, own_names_.page_name,
                       platform::path_syntax())) {
    failed_ = true;
    console_.out(messages::dry_new_name(entry_.name, target, messages::DRY_NAME_RESERVED));
  } else if (names.exists(dir->files(), target)) {
    if (target != entry_.name) failed_ = true;
    console_.out(messages::dry_new_name(entry_.name, target, messages::DRY_NAME_EXISTS));
  } else {
    names.move(entry_.name, target);
    console_.out(messages::dry_rename(entry_.name, target, false));
  }
  return true;
}
