// Filling the entry of one file argument: its status from the file system
// and its facts from the format readers.
#pragma once

#include <string>

#include "core/file_entry.h"
#include "core/report.h"
#include "platform/input.h"
#include "platform/input_file.h"

// Starts a fresh entry for `name` (a file of `dir`), reads the file once (a
// small one into `buffer`, which the caller keeps from file to file) and
// offers it to the readers. True when it is a regular file that a reader
// recognised. `report` (may be null) receives the report line, and the
// readers examine what it shows; `facts` (may be null) receives what the
// reader found. When the file cannot be opened, or there is no room for
// it, `open_error` (may be null) says why. `links`: whether a link is read through to its file.
bool fill_file_entry(FileEntry& entry, platform::Directory& dir, const std::string& name,
                     Report* report, platform::ReadBuffer& buffer,
                     platform::Result* open_error = nullptr, PictureFacts* facts = nullptr,
                     platform::Links links = platform::Links::Follow);

// The same for a file already opened, whose status is `st`. Should the
// file be cut short while it is read, the entry and the report (cleared)
// are about what it still holds. Of a file whose head alone was read, the
// rest is read only when a reader recognises the head; when there is no
// room for it, `load_error` (may be null) says so.
bool identify_open_file(FileEntry& entry, const std::string& name, platform::InputFile& file,
                        const platform::FileStatus& st, Report* report,
                        PictureFacts* facts = nullptr, platform::Result* load_error = nullptr);

// Offers bytes already read (the whole file) to the readers and fills the
// entry's facts from what the one that took them found.
bool identify_data(FileEntry& entry, const Input& whole, Report* report,
                   PictureFacts* facts = nullptr);
