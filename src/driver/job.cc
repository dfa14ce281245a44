/*
 * Helpers shared by the mode jobs. start_job picks the job for the mode. read_picture sorts a word
 * into picture, not a picture or unreadable, and say_unreadable writes the reason. usable_counter
 * and planned_names say a problem that covers a whole directory only once for it, and
 * counter_settings turns the options into counter settings.
 */
#include "driver/job.h"

#include "core/messages.h"
#include "driver/command_line.h"
#include "driver/html_job.h"
#include "driver/identify_file.h"
#include "driver/info_job.h"
#include "driver/rename_job.h"
#include "driver/restore_job.h"

std::unique_ptr<Job> start_job(const Options& options, Console& console, int* exit_code) {
  *exit_code = 0;
  switch (options.mode) {
    case Mode::Rename: {
      auto job = std::make_unique<RenameJob>(options, console);
      std::unique_ptr<platform::Directory> opened;
      // Rename is the only job started before its first word: it gets the start directory together
      // with the result of opening it, so start decides the exit code, and a nonzero one means no
      // job.
      platform::Result r = platform::open_directory("", &opened);
      *exit_code = job->start(std::move(opened), r);
      if (*exit_code != 0) return nullptr;
      return job;
    }
    case Mode::Restore: return std::make_unique<RestoreJob>(options, console);
    case Mode::Html: return std::make_unique<HtmlJob>(options, console);
    default: return std::make_unique<InfoJob>(options, console);
  }
}

Reading read_picture(PictureDirectory& dir, const std::string& name, const std::string& word,
                     platform::Links links, FileEntry& entry, platform::ReadBuffer& buffer,
                     Console& console, PictureFacts* facts, platform::Result* unreadable) {
  platform::Result open_error;
  // fill_file_entry leaves open_error ok when the file opened but no reader took it, so the check
  // below tells NoPicture from Failed.
  if (fill_file_entry(entry, dir.files(), name, nullptr, buffer, &open_error, facts, links))
    return Reading::Picture;
  if (open_error.ok()) return Reading::NoPicture;  // read, but no picture
  if (unreadable != nullptr) {
    platform::Result gone = dir.files().usable();
    *unreadable = gone.ok() ? open_error : gone;
    return Reading::Failed;
  }
  say_unreadable(dir, word, open_error, console);
  return Reading::Failed;
}

void say_unreadable(PictureDirectory& dir, const std::string& word,
                    const platform::Result& open_error, Console& console) {
  if (platform::Result gone = dir.files().usable(); !gone.ok())
    console.err(messages::name_error(dir.shown_name(), gone.text));
  else
    console.err(messages::name_error(word, open_error.text));
}

CounterFile* usable_counter(PictureDirectory& dir, const CounterSettings& settings,
                            Console& console) {
  CounterFile& counter = dir.counter(settings);
  if (counter.refusal().ok()) return &counter;
  // counter_refusal_said keeps the refusal to one message however many pictures the directory
  // holds; each later call still returns null.
  if (!dir.counter_refusal_said) {
    dir.counter_refusal_said = true;
    std::string shown = dir.path();
    // For example, the path "photos" gives "photos/" followed by the counter file name, and an
    // empty path gives the bare file name.
    if (!shown.empty() && shown.back() != '/') shown += '/';
    console.err(messages::name_error(shown + counter.file_name(), counter.refusal().text));
  }
  return nullptr;
}

PlannedNames& planned_names(std::map<platform::DirectoryId, PlannedNames>& plans,
                            PictureDirectory& dir, Console& console) {
  auto [at, added] = plans.try_emplace(dir.id());
  // try_emplace adds an entry only the first time a directory id is seen, so the line about a
  // folder that cannot be written is said at most once per directory.
  if (added && !dir.files().may_change_entries().ok())
    console.out(messages::dry_unwritable(console.language(), dir.shown_name()));
  return at->second;
}

CounterSettings counter_settings(const Options& options) {
  CounterSettings settings;
  settings.file_name = options.counter_file_name;
  if (!options.template_from_file) settings.name_template = options.name_template;
  settings.max_template_length = MAX_TEMPLATE_LENGTH;
  settings.read_only = options.dry_run;
  return settings;
}
