#include "driver/identify_file.h"

#include "formats/probe.h"
#include "platform/platform.h"
#include "rename/picture_date.h"

bool fill_file_entry(FileEntry& entry, platform::Directory& dir, const std::string& name,
                     const Options& options, Report* report, platform::ReadBuffer& buffer,
                     platform::Result* open_error) {
  platform::InputFile file;
  platform::FileStatus st;
  if (platform::Result r = file.open(dir, name, &st, &buffer); !r.ok()) {
    entry = FileEntry{};
    entry.name = name;
    if (open_error != nullptr) *open_error = r;
    return false;
  }
  return identify_open_file(entry, name, file, st, options, report);
}

bool identify_open_file(FileEntry& entry, const std::string& name, platform::InputFile& file,
                        const platform::FileStatus& st, const Options& options, Report* report) {
  bool found = false;
  int pass = 0;
  file.read([&](const unsigned char* data, size_t size) {
    // Called again only when the file was cut short while it was read:
    // everything found the first time is dropped.
    if (pass++ > 0 && report != nullptr) report->clear();
    entry = FileEntry{};
    entry.name = name;
    if (!platform::to_local(st.modified, &entry.modified)) entry.modified = std::tm{};
    split_name(entry.name, &entry.base_name, &entry.extension);
    entry.size = st.size;
    entry.writable = st.writable;
    found = identify_data(entry, options, Input(data, size), report);
  });
  return found;
}

bool identify_data(FileEntry& entry, const Options& options, const Input& whole, Report* report) {
  PictureFacts facts;
  // PNG examines the contents of the chunks it reports only in Info mode.
  ProbeContext ctx{whole.rewound(), entry.name, facts, report, options.mode == Mode::Info};
  if (!identify(ctx)) return false;
  entry.format = facts.format;
  entry.status = facts.status;
  entry.width = facts.width;
  entry.height = facts.height;
  use_picture_date(entry, facts, options);
  return true;
}
