// Rename mode: each picture whose name no template of its directory made
// gets the name that the directory's template gives it, with the next
// count of its counter file, recorded in the undo file (-u) first.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "driver/renaming_job.h"
#include "platform/platform.h"
#include "rename/undo_file.h"

class RenameJob final : public RenamingJob {
 public:
  RenameJob(const Options& options, Console& console);

  // Before the first word, in the directory the run started in (null when
  // it could not be opened, `opened` saying why): with -v shows the
  // template its counter file gives and asks to go on; with -u creates the
  // undo file there. The exit code that ends the run, or 0.
  int start(const std::shared_ptr<platform::Directory>& start_dir, const platform::Result& opened);

  bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) override;
  int finish() override;

 private:
  bool confirmed_here(PictureDirectory& dir, const CounterFile& counter);
  // These two: false when the run must end.
  bool rename(PictureDirectory& dir, CounterFile& counter);
  // A dry run's rename: counts, and says what the rename would do.
  bool plan(PictureDirectory& dir, CounterFile& counter);

  bool confirm_;            // -v or -V: the template is shown and confirmed
  bool ask_each_;           // -V: each rename is asked for
  DateSource date_source_;  // -D
  bool make_undo_;          // -u
  platform::Encoding name_encoding_;
  std::string confirmed_template_;
  // Directories whose lock could not be had (their pictures are passed
  // over) and those where a wait for it was said, each said once.
  std::map<platform::DirectoryId, std::string> unlockable_;  // with the reason
  std::set<platform::DirectoryId> said_waiting_;
  UndoFile undo_;
};
