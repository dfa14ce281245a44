/*
 * Restore mode handles one word at a time. An unopened directory is a failure. Each word is read;
 * a picture is checked against its directory's usable counter file, and one that fits is given
 * back its restored name. A dry run only plans that name through plan_name.
 */
#include "driver/restore_job.h"

#include "core/messages.h"
#include "driver/json_objects.h"
#include "rename/rename.h"

RestoreJob::RestoreJob(const Options& options, Console& console) : RenamingJob(options, console) {
  // f_template_ stays empty when the counter settings carry no template.
  if (counter_.name_template) f_template_ = *counter_.name_template;
}

bool RestoreJob::picture(PictureDirectory* dir, const std::string& name, const std::string& word) {
  // A directory that cannot be opened was said (or its object written)
  // when it was entered.
  if (dir == nullptr) {
    // The run goes on: the directory was already reported.
    failed_ = true;
    return true;
  }
  // For a failure or a non-picture, read_word has already decided what to return.
  if (bool go_on = true; read_word(*dir, name, word, nullptr, &go_on) != Reading::Picture)
    return go_on;
  const bool json = script_.json();
  RunCounts& counts = script_.counts();
  // The -f template, then the last one of the counter file.
  TemplateChoice choice;
  choice.first = f_template_;
  choice.last_only = true;
  choice.rule = MatchRule::Whole;
  // Null means the counter file was refused; its refusal text is then taken from the directory's
  // counter.
  CounterFile* counter = usable_counter(*dir, counter_, console_);
  if (counter == nullptr) {
    failed_ = true;
    ++counts.failed;
    if (!json) return true;
    CounterFile& refused = dir->counter(counter_);
    return object({}, "failed", "rename-failed",
                  messages::name_error(refused.file_name(), refused.refusal().text));
  }
  TemplateMatch match = counter->fits(entry_.name, choice);
  // The captured base name is what restore_name builds the target from.
  if (match.capture.has_base_name) entry_.base_name = match.capture.base_name;
  if (!match.fits) {
    Report said = messages::dry_left_alone(console_.language(), shown(*dir, entry_.name),
                                           MessageId::DryFitsNoTemplate);
    if (json) return object({}, "left", "fits-no-template", said);
    if (dry_run_) console_.out(said);
    return true;
  }
  if (!dry_run_) {
    // The target is worked out before restore_entry, for the printed pair and the JSON path.
    std::string target = restore_name(entry_);
    if (!json)
      console_.out(Report()
                       .text("[")
                       .bytes(shown(*dir, entry_.name))
                       .text("]->[")
                       .bytes(shown(*dir, target))
                       .text("]\n"));
    RenameResult result =
        restore_entry(dir->files(), entry_, own_names_, show_paths_ ? dir->prefix() : "");
    // kept separates "left" from "failed" for a name that was already taken.
    bool kept = got_its_name(result);
    if (!kept) {
      failed_ = true;
      ++counts.failed;
    }
    // Only an actual rename counts as restored.
    if (result.outcome == RenameOutcome::Renamed) ++counts.restored;
    if (!json) {
      report_restore(result, console_);
      return true;
    }
    switch (result.outcome) {
      case RenameOutcome::Renamed: return object(target, "restored");
      case RenameOutcome::Exists:
        return object(target, kept ? "left" : "failed", "exists",
                      restore_message(result, console_.language()));
      case RenameOutcome::Reserved:
        return object(target, "failed", "reserved", restore_message(result, console_.language()));
      // Every other outcome, such as a failed or declined one, is reported as rename-failed.
      default:
        return object(target, "failed", "rename-failed",
                      restore_message(result, console_.language()));
    }
  }
  // As restore_entry would go, without a change; a name the run could not
  // give is a failure here as there.
  std::string target = restore_name(entry_);
  // No plain-name check and no damaged note apply to a restore.
  return plan_name(*dir, target, false, false, "would-restore");
}
