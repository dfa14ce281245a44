#include "driver/restore_job.h"

#include "rename/rename.h"

RestoreJob::RestoreJob(const Options& options, Console& console)
    : console_(console),
      counter_(counter_settings(options)),
      own_names_{options.counter_file_name, options.page_file_name},
      show_paths_(options.recursive) {
  if (counter_.name_template) f_template_ = *counter_.name_template;
}

bool RestoreJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  if (dir == nullptr ||
      !read_picture(*dir, name, word, platform::Links::Refuse, entry_, buffer_, console_))
    return true;
  // The -f template, then the last one of the counter file.
  TemplateChoice choice;
  choice.first = f_template_;
  choice.last_only = true;
  CounterFile* counter = usable_counter(*dir, counter_, console_);
  if (counter == nullptr) return true;
  TemplateMatch match = counter->fits(entry_.name, choice);
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (match.fits)
    restore_entry(dir->files(), entry_, own_names_, console_, show_paths_ ? dir->prefix() : "");
  return true;
}
