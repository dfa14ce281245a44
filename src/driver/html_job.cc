#include "driver/html_job.h"

#include "core/messages.h"

HtmlJob::HtmlJob(const Options& options, Console& console)
    : console_(console),
      counter_(counter_settings(options)),
      page_(options.page_file_name, options.program_name),
      show_paths_(options.recursive),
      dry_run_(options.dry_run) {
  std::unique_ptr<platform::Directory> start;
  if (show_paths_ && platform::open_directory("", &start).ok()) start_ = std::move(start);
}

bool HtmlJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  if (dir == nullptr ||
      !read_picture(*dir, name, word, platform::Links::Follow, entry_, buffer_, console_))
    return true;
  // A name that a template made shows the base name embedded in it. A
  // refused counter file is said once and counts as absent.
  usable_counter(*dir, counter_, console_);
  TemplateMatch match = dir->counter(counter_).fits(entry_.name, TemplateChoice{});
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (dry_run_) {
    ++listed_;
    return true;
  }
  platform::Result r =
      show_paths_ && start_
          ? page_.add(start_, entry_, path_reference(word, platform::path_syntax()))
          : page_.add(dir->shared_files(), entry_);
  if (!r.ok()) {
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
    return 0;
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
  return 0;
}
