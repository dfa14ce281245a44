#include "driver/identify_file.h"

#include "formats/probe.h"
#include "platform/input_file.h"
#include "platform/platform.h"
#include "rename/picture_date.h"

bool fill_file_entry(FileEntry& entry, const std::string& name, const Options& options,
                     Report* report) {
  entry = FileEntry{};
  entry.name = name;
  platform::InputFile file;
  platform::FileStatus st;
  if (!file.open(name, &st).ok()) return false;
  if (!platform::to_local(st.modified, &entry.modified)) entry.modified = std::tm{};
  split_name(entry.name, &entry.base_name, &entry.extension);
  entry.size = st.size;
  entry.writable = st.writable;
  return identify_data(entry, options, Input(file.data(), file.size()), report);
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
