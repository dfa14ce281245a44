#include "driver/rename_job.h"

#include "core/messages.h"
#include "rename/number_lock.h"
#include "rename/picture_date.h"
#include "rename/rename.h"
#include "rename/reserved_names.h"
#include "rename/template_expand.h"

namespace {

// Shows the template that renames will use and asks to go on.
bool confirm_template(const std::string& name_template, Console& console) {
  console.out(Report().text("Format: [").bytes(name_template).text("] "));
  return console.ask_yes_no("use this FORMAT ?");
}

}  // namespace

RenameJob::RenameJob(const Options& options, Console& console)
    : console_(console),
      counter_(counter_settings(options)),
      own_names_{options.counter_file_name, options.page_file_name},
      confirm_(options.verbosity != Verbosity::Quiet),
      ask_each_(options.verbosity == Verbosity::ConfirmEach),
      date_source_(options.date_source),
      make_undo_(options.make_undo),
      dry_run_(options.dry_run),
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
      console_.err(Report().text("Make Undo File: ").text(r.text).text("\n"));
      return 3;
    }
  }
  return 0;
}

bool RenameJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  PictureFacts facts;
  if (dir != nullptr && unlockable_.count(dir->id()) != 0) {
    failed_ = true;
    return true;
  }
  Reading read = dir == nullptr ? Reading::Failed
                                : read_picture(*dir, name, word, platform::Links::Refuse, entry_,
                                               buffer_, console_, &facts);
  if (read != Reading::Picture) {
    failed_ |= read == Reading::Failed;
    if (dry_run_ && read == Reading::NoPicture)
      console_.out(messages::dry_left_alone(name, messages::DRY_NOT_A_PICTURE));
    return true;
  }
  use_picture_date(entry_, facts, date_source_);
  CounterFile* usable = usable_counter(*dir, counter_, console_);
  if (usable == nullptr) {
    failed_ = true;
    return true;
  }
  CounterFile& counter = *usable;
  TemplateChoice choice;
  choice.rule = MatchRule::SharedSeparatorFits;
  TemplateMatch match = counter.fits(entry_.name, choice);
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (match.fits) {
    if (dry_run_) console_.out(messages::dry_fits(entry_.name, match.fitted_template));
  } else if (confirmed_here(*dir, counter)) {
    if (dry_run_)
      plan(*dir, counter);
    else
      rename(*dir, counter);
  }
  return true;
}

// As rename() and rename_entry() would go, without a change: the count goes
// up as there, in memory; a name given or taken away earlier in the plan
// counts as taken or free.
void RenameJob::plan(PictureDirectory& dir, CounterFile& counter) {
  int count = counter.next();
  std::string new_name = new_name_for(entry_, counter.name_template(), count, name_encoding_);
  PlannedNames& names = planned_names(planned_, dir, console_);
  const char* why = nullptr;
  if (is_reserved_name(new_name, own_names_.counter_name, own_names_.page_name,
                       platform::path_syntax()))
    why = messages::DRY_NAME_RESERVED;
  else if (names.exists(dir.files(), new_name))
    why = messages::DRY_NAME_EXISTS;
  else if (!platform::is_plain_file_name(new_name))
    why = messages::DRY_NAME_NOT_PLAIN;
  if (why != nullptr) {
    // The run itself would leave the picture without its name, unless
    // the name it finds taken is its own (got_its_name).
    if (why != messages::DRY_NAME_EXISTS || new_name != entry_.name) failed_ = true;
    console_.out(messages::dry_new_name(entry_.name, new_name, why));
    return;
  }
  names.move(entry_.name, new_name);
  console_.out(messages::dry_rename(entry_.name, new_name, entry_.status == Verdict::Bad));
}

int RenameJob::finish() {
  undo_.close();
  return words_exit_code(failed_);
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

void RenameJob::rename(PictureDirectory& dir, CounterFile& counter) {
  NumberLock lock(dir.files(), counter.file_name(), [&] {
    if (said_waiting_.insert(dir.id()).second)
      console_.err(messages::name_error(dir.shown_name(), messages::ANOTHER_RUN_RENAMING));
  });
  if (!lock.held()) {
    if (unlockable_.insert(dir.id()).second)
      console_.err(messages::name_error(dir.shown_name(), lock.result().text));
    failed_ = true;
    return;
  }
  counter.refresh();
  // Another run renamed the picture while this one read it.
  if (!dir.files().exists(entry_.name)) return;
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
  // while the lock is held.
  if (ask_each_) lock.release();
  RenameResult result = rename_entry(dir.files(), entry_, new_name, ask_each_, own_names_, console_,
                                     &undo_, undo_dir);
  lock.release();
  report_rename(result, ask_each_, console_);
  if (!got_its_name(result)) failed_ = true;
}
