// The work of the run's mode on its file words: one job per mode (Info,
// Rename, Restore, Html), each told of one word in its directory at a time
// and finished at the end.
#pragma once

#include <cerrno>
#include <map>
#include <memory>
#include <string>

#include "core/console.h"
#include "core/file_entry.h"
#include "core/options.h"
#include "driver/picture_directory.h"
#include "driver/script_output.h"
#include "platform/input_file.h"
#include "rename/planned_names.h"

class Job {
 public:
  Job(const Options& options, Console& console) : script_(options, console) {}
  virtual ~Job() = default;
  // The file `name` of `dir` (null: the directory could not be opened),
  // which the command line gave as `word`. False when the run must end
  // here.
  virtual bool picture(PictureDirectory* dir, const std::string& name, const std::string& word) = 0;
  // Ends the run: its exit code.
  virtual int finish() = 0;
  // The run's JSON objects and counts (--json, --summary).
  ScriptOutput& script() { return script_; }

 protected:
  ScriptOutput script_;
};

// The job of the run's mode, made ready in the directory the run started
// in; null when the run ends before its first word (a template the user
// did not take, an undo file that cannot be made), with its exit code in
// `exit_code`.
std::unique_ptr<Job> start_job(const Options& options, Console& console, int* exit_code);

// What became of a word read as a picture.
enum class Reading {
  Picture,    // a picture, its entry filled
  NoPicture,  // a file read whole that no reader took: passed over
  Failed,     // the word could not be read: said on standard error
};

// For the jobs that work on pictures: reads the word `name` of `dir` into
// `entry` (and what its reader found into `facts`, when not null). A word
// that cannot be read is said once on standard error as "<word>: <the
// system's reason>" (say_unreadable), or, when `unreadable` is not null,
// its reason is left there unsaid (for a JSON object): a missing file, one without read
// permission or locked by another program, a name that is not a regular
// file (a directory, a FIFO, a socket, a device), a link that `links`
// refuses, a file replaced while it was opened.
Reading read_picture(PictureDirectory& dir, const std::string& name, const std::string& word,
                     platform::Links links, FileEntry& entry, platform::ReadBuffer& buffer,
                     Console& console, PictureFacts* facts = nullptr,
                     platform::Result* unreadable = nullptr);

// Says why the word `word` of `dir` could not be opened (`open_error`):
// "<word>: <reason>", or, when the directory itself was removed or made
// unreadable since it was opened, "<directory>: <reason>".
void say_unreadable(PictureDirectory& dir, const std::string& word,
                    const platform::Result& open_error, Console& console);

// The exit code of a run that ended its words: 2 when something given or
// found could not be read or a picture could not be given its name, 0
// otherwise.
inline int words_exit_code(bool failed) { return failed ? 2 : 0; }

// For the jobs that rename: the counter file of `dir`, or null when it was
// refused (a link, not a regular file), which is said once for the
// directory as "<counter file>: <reason>"; its pictures are passed over.
CounterFile* usable_counter(PictureDirectory& dir, const CounterSettings& settings,
                            Console& console);

// A dry run's names of `dir`, made the first time the plan gives a name
// there; then a folder that the run could not change is said once, as
// "[<directory>] the folder cannot be written; ...".
PlannedNames& planned_names(std::map<platform::DirectoryId, PlannedNames>& plans,
                            PictureDirectory& dir, Console& console);

// The counter file that the options name.
CounterSettings counter_settings(const Options& options);
