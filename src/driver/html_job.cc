#include "driver/html_job.h"

#include "core/messages.h"
#include "driver/json_objects.h"

HtmlJob::HtmlJob(const Options& options, Console& console)
    : Job(options, console),
      console_(console),
      counter_(counter_settings(options)),
      page_(options.page_file_name, options.program_name,
            charset_name(platform::name_code_page(), options.name_encoding),
            platform::path_syntax()),
      dry_run_(options.dry_run) {
  // --recursive: the page goes to the start directory.
  std::unique_ptr<platform::Directory> start;
  if (options.recursive && platform::open_directory("", &start).ok())
    page_.place_in(std::move(start), platform::name_as_utf8(platform::full_path("")));
}

bool HtmlJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  // A directory that cannot be opened was said (or its object written)
  // when it was entered.
  if (dir == nullptr) {
    failed_ = true;
    return true;
  }
  const bool json = script_.json();
  RunCounts& counts = script_.counts();
  platform::Result unreadable;
  Reading read = read_picture(*dir, name, word, platform::Links::Follow, entry_, buffer_, console_,
                              nullptr, json ? &unreadable : nullptr);
  if (read == Reading::Failed) {
    failed_ = true;
    return script_.unreadable(word, unreadable, "left");
  }
  if (read == Reading::NoPicture) {
    ++counts.not_picture;
    if (!json) return true;
    action_object(script_.object(), word, {}, "left", "not-a-picture",
                  messages::dry_left_alone(console_.language(), name, MessageId::DryNotAPicture));
    return script_.send();
  }
  counts.picture(entry_);
  // A name that a template made shows the base name embedded in it. A
  // refused counter file is said once and counts as absent.
  usable_counter(*dir, counter_, console_);
  TemplateMatch match = dir->counter(counter_).fits(entry_.name, TemplateChoice{});
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (dry_run_) {
    ++listed_;
    ++counts.listed;
    return listed(word);
  }
  // The SRC is made of the whole paths of the page's and the picture's
  // directories.
  const std::string dir_path = platform::name_as_utf8(platform::full_path(dir->path()));
  const std::string name_utf8 = platform::name_as_utf8(entry_.name);
  if (platform::Result r = page_.add(dir->shared_files(), dir_path, name_utf8, entry_); !r.ok()) {
    console_.err(messages::cannot_create(console_.language(), page_.file_name()));
    if (r.error != 0 && !platform::is_exists_error(r)) console_.err_text(r.text + "\n");
    stopped_ = true;
    return false;
  }
  ++counts.listed;
  return listed(word);
}

bool HtmlJob::listed(const std::string& word) {
  if (!script_.json()) return true;
  action_object(script_.object(), word, {}, "listed");
  return script_.send();
}

int HtmlJob::finish() {
  if (dry_run_) {
    if (!script_.broken())
      console_.out(messages::dry_page(console_.language(), page_.file_name(), listed_));
    return script_.finish(words_exit_code(failed_));
  }
  // A run whose objects could not all be written puts no page in place.
  if (stopped_ || script_.broken()) {
    page_.abandon();
    return script_.finish(3);
  }
  if (platform::Result r = page_.finish(); !r.ok()) {
    console_.err(messages::cannot_create(console_.language(), page_.file_name()));
    console_.err_text(r.text + "\n");
    return script_.finish(3);
  }
  return script_.finish(words_exit_code(failed_));
}
