#include "driver/html_job.h"

#include "core/messages.h"

HtmlJob::HtmlJob(const Options& options, Console& console)
    : console_(console),
      counter_(counter_settings(options)),
      page_(options.page_file_name, options.program_name,
            charset_name(platform::name_code_page(), options.name_encoding),
            platform::path_syntax()),
      dry_run_(options.dry_run) {}

bool HtmlJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  Reading read = dir == nullptr ? Reading::Failed
                                : read_picture(*dir, name, word, platform::Links::Follow, entry_,
                                               buffer_, console_);
  if (read != Reading::Picture) {
    failed_ |= read == Reading::Failed;
    return true;
  }
  // A name that a template made shows the base name embedded in it. A
  // refused counter file is said once and counts as absent.
  usable_counter(*dir, counter_, console_);
  TemplateMatch match = dir->counter(counter_).fits(entry_.name, TemplateChoice{});
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (dry_run_) {
    ++listed_;
    return true;
  }
  // The SRC is made of the whole paths of the page's and the picture's
  // directories.
  const std::string dir_path = platform::name_as_utf8(platform::full_path(dir->path()));
  const std::string name_utf8 = platform::name_as_utf8(entry_.name);
  if (platform::Result r = page_.add(dir->shared_files(), dir_path, name_utf8, entry_); !r.ok()) {
    console_.err(messages::cannot_create(page_.file_name()));
    if (r.error != 0 && !platform::is_exists_error(r)) console_.err_text(r.text + "\n");
    stopped_ = true;
    return false;
  }
  return true;
}

int HtmlJob::finish() {
  if (dry_run_) {
    console_.out(messages::dry_page(page_.file_name(), listed_));
    return words_exit_code(failed_);
  }
  if (stopped_) {
    page_.abandon();
    return 3;
  }
  if (platform::Result r = page_.finish(); !r.ok()) {
    console_.err(messages::cannot_create(page_.file_name()));
    console_.err_text(r.text + "\n");
    return 3;
  }
  return words_exit_code(failed_);
}
