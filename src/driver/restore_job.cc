#include "driver/restore_job.h"

#include "rename/rename.h"

RestoreJob::RestoreJob(const Options& options, Console& console)
    : console_(console),
      counter_(counter_settings(options)),
      own_names_{options.counter_file_name, options.page_file_name} {
  if (counter_.name_template) f_template_ = *counter_.name_template;
}

bool RestoreJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  Reading read = dir == nullptr ? Reading::Failed
                                : read_picture(*dir, name, word, platform::Links::Refuse, entry_,
                                               buffer_, console_);
  if (read != Reading::Picture) {
    failed_ |= read == Reading::Failed;
    return true;
  }
  // The -f template, then the last one of the counter file.
  TemplateChoice choice;
  choice.first = f_template_;
  choice.last_only = true;
  CounterFile* counter = usable_counter(*dir, counter_, console_);
  if (counter == nullptr) {
    failed_ = true;
    return true;
  }
  TemplateMatch match = counter->fits(entry_.name, choice);
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (match.fits && !got_its_name(restore_entry(dir->files(), entry_, own_names_, console_)))
    failed_ = true;
  return true;
}
