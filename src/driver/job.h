// The work of the run's mode on its file words: one job per mode (Info,
// Rename, Restore, Html), each told of one word in its directory at a time
// and finished at the end.
#pragma once

#include <memory>
#include <string>

#include "core/console.h"
#include "core/file_entry.h"
#include "core/options.h"
#include "driver/picture_directory.h"
#include "platform/input_file.h"

class Job {
 public:
  virtual ~Job() = default;
  // The word `name` of `dir` (null: the directory could not be opened).
  // False when the run must end here.
  virtual bool picture(PictureDirectory* dir, const std::string& name) = 0;
  // Ends the run: its exit code.
  virtual int finish() = 0;
};

// The job of the run's mode, made ready in the directory the run started
// in; null when the run ends before its first word (a template the user
// did not take, an undo file that cannot be made), with its exit code in
// `exit_code`.
std::unique_ptr<Job> start_job(const Options& options, Console& console, int* exit_code);

// For the jobs that work on pictures: reads the word `name` of `dir` into
// `entry` (and what its reader found into `facts`, when not null). True for
// a picture. A file that is there but cannot be read (no permission, locked
// by another program) is said with the system's reason, and so is, for each
// of its words, a directory removed or made unreadable since it was opened;
// missing files, directories and devices are passed over as no pictures.
bool read_picture(PictureDirectory& dir, const std::string& name, FileEntry& entry,
                  platform::ReadBuffer& buffer, Console& console, PictureFacts* facts = nullptr);

// The counter file that the options name.
CounterSettings counter_settings(const Options& options);
