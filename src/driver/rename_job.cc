#include "driver/rename_job.h"

#include <cerrno>

#include "core/messages.h"
#include "driver/json_objects.h"
#include "rename/number_lock.h"
#include "rename/picture_date.h"
#include "rename/rename.h"
#include "rename/template_expand.h"

namespace {

// Shows the template that renames will use and asks to go on.
bool confirm_template(const std::string& name_template, Console& console) {
  console.out(messages::marked(console.language(), MessageId::FormatShown,
                               {{"{template}", name_template}}));
  return console.ask_yes_no(MessageId::UseThisFormat);
}

}  // namespace

RenameJob::RenameJob(const Options& options, Console& console)
    : RenamingJob(options, console),
      confirm_(options.verbosity != Verbosity::Quiet),
      ask_each_(options.verbosity == Verbosity::ConfirmEach),
      date_source_(options.date_source),
      make_undo_(options.make_undo),
      name_encoding_(options.name_encoding) {}

int RenameJob::start(const std::shared_ptr<platform::Directory>& start_dir,
                     const platform::Result& opened) {
  if (start_dir) {
    CounterFile here;
    here.load(*start_dir, counter_);
    confirmed_template_ = here.name_template();
  } else {
    confirmed_template_ = counter_.name_template.value_or(DEFAULT_TEMPLATE);
  }
  if (confirm_ && !confirm_template(confirmed_template_, console_)) return 1;
  if (make_undo_ && !dry_run_) {
    // Without its record no picture is renamed: with -f %n the undo file
    // is the only place that keeps the old names.
    platform::Result r = start_dir
                             ? undo_.create(start_dir, platform::now(), platform::path_syntax(),
                                            platform::name_code_page())
                             : opened;
    if (!r.ok()) {
      console_.err(Report().text(console_.text(MessageId::MakeUndoFile)).text(r.text).text("\n"));
      return 3;
    }
  }
  return 0;
}

bool RenameJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  // A directory that cannot be opened was said (or its object written)
  // when it was entered.
  if (dir == nullptr) {
    failed_ = true;
    return true;
  }
  word_ = word;
  name_ = name;
  const bool json = script_.json();
  RunCounts& counts = script_.counts();
  if (auto locked = unlockable_.find(dir->id()); locked != unlockable_.end()) {
    failed_ = true;
    ++counts.failed;
    return !json || object({}, "failed", "rename-failed",
                           messages::name_error(dir->shown_name(), locked->second));
  }
  PictureFacts facts;
  if (bool go_on = true; read_word(*dir, name, word, &facts, &go_on) != Reading::Picture)
    return go_on;
  use_picture_date(entry_, facts, date_source_);
  CounterFile* usable = usable_counter(*dir, counter_, console_);
  if (usable == nullptr) {
    failed_ = true;
    ++counts.failed;
    if (!json) return true;
    CounterFile& refused = dir->counter(counter_);
    return object({}, "failed", "rename-failed",
                  messages::name_error(refused.file_name(), refused.refusal().text));
  }
  CounterFile& counter = *usable;
  TemplateChoice choice;
  choice.rule = MatchRule::SharedSeparatorFits;
  TemplateMatch match = counter.fits(entry_.name, choice);
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (match.fits) {
    Report said =
        messages::dry_fits(console_.language(), shown(*dir, entry_.name), match.fitted_template);
    if (json) return object({}, "left", "fits-template", said);
    if (dry_run_) console_.out(said);
    return true;
  }
  if (!confirmed_here(*dir, counter)) {
    return !json || object({}, "left", "declined",
                           messages::dry_left_alone(console_.language(), shown(*dir, entry_.name),
                                                    MessageId::Declined));
  }
  return dry_run_ ? plan(*dir, counter) : rename(*dir, counter);
}

// As rename() and rename_entry() would go, without a change: the count goes
// up as there, in memory; a name given or taken away earlier in the plan
// counts as taken or free.
bool RenameJob::plan(PictureDirectory& dir, CounterFile& counter) {
  int count = counter.next();
  std::string new_name = new_name_for(entry_, counter.name_template(), count, name_encoding_);
  return plan_name(dir, new_name, true, entry_.status == Verdict::Bad, "would-rename");
}

int RenameJob::finish() {
  undo_.close();
  return script_.finish(words_exit_code(failed_));
}

// With -v or -V, a directory whose counter file brings a template other
// than the one confirmed at the start asks for it once, before its first
// rename; a "no" passes over that directory's pictures.
bool RenameJob::confirmed_here(PictureDirectory& dir, const CounterFile& counter) {
  if (!confirm_ || counter.name_template() == confirmed_template_) return true;
  if (!dir.template_answer)
    dir.template_answer = confirm_template(counter.name_template(), console_);
  return *dir.template_answer;
}

bool RenameJob::rename(PictureDirectory& dir, CounterFile& counter) {
  const bool json = script_.json();
  RunCounts& counts = script_.counts();
  NumberLock lock(dir.files(), counter.file_name(), [&] {
    if (said_waiting_.insert(dir.id()).second)
      console_.err(
          messages::name_error(dir.shown_name(), console_.text(MessageId::AnotherRunRenaming)));
  });
  if (!lock.held()) {
    const std::string& why = lock.result().text;
    if (unlockable_.emplace(dir.id(), why).second)
      console_.err(messages::name_error(dir.shown_name(), why));
    failed_ = true;
    ++counts.failed;
    return !json ||
           object({}, "failed", "rename-failed", messages::name_error(dir.shown_name(), why));
  }
  counter.refresh();
  // Another run renamed the picture while this one read it.
  if (!dir.files().exists(entry_.name))
    return !json || script_.unreadable(word_, platform::failure(ENOENT));
  int count = counter.next();
  std::string new_name = new_name_for(entry_, counter.name_template(), count, name_encoding_);
  // The count is stored before the rename it numbers: a run cut short
  // between the two skips a number, never gives one out twice.
  if (platform::Result r = counter.save(); !r.ok() && counter.first_save_failure())
    console_.err(messages::name_error(counter.file_name(), r.text));
  counter.close();
  // The undo file is in the directory the run started in.
  std::string undo_dir;
  if (undo_.is_open() && !dir.path().empty())
    undo_dir = undo_directory(dir.path(), platform::full_path(dir.path()), platform::path_syntax());
  // The rename is done under the lock, so that no other run takes a
  // number for this picture meanwhile; but never a question is asked
  // while the lock is held. With --json the pair goes with a question only
  // (to standard error).
  if (ask_each_) lock.release();
  if (!json || ask_each_) console_.out(rename_pair(shown(dir, entry_.name), shown(dir, new_name)));
  RenameResult result = rename_entry(dir.files(), entry_, new_name, ask_each_, own_names_, console_,
                                     &undo_, undo_dir, show_paths_ ? dir.prefix() : "");
  lock.release();
  bool kept = got_its_name(result);
  if (!kept) {
    failed_ = true;
    ++counts.failed;
  }
  if (result.outcome == RenameOutcome::Renamed) ++counts.renamed;
  if (!json) {
    report_rename(result, ask_each_, console_);
    return true;
  }
  rename_notes(result, console_);
  switch (result.outcome) {
    case RenameOutcome::Renamed: return object(new_name, "renamed");
    case RenameOutcome::Declined:
      return object(new_name, "left", "declined",
                    messages::dry_left_alone(console_.language(), shown(dir, entry_.name),
                                             MessageId::Declined));
    case RenameOutcome::Exists:
      return object(new_name, kept ? "left" : "failed", "exists",
                    rename_message(result, console_.language()));
    case RenameOutcome::Reserved:
      return object(new_name, "failed", "reserved", rename_message(result, console_.language()));
    case RenameOutcome::Failed: break;
  }
  return object(new_name, "failed", "rename-failed", rename_message(result, console_.language()));
}
