#include "driver/identify_file.h"

#include "formats/probe.h"
#include "platform/platform.h"

bool fill_file_entry(FileEntry& entry, platform::Directory& dir, const std::string& name,
                     Report* report, platform::ReadBuffer& buffer, platform::Result* open_error,
                     PictureFacts* facts, platform::Links links) {
  platform::InputFile file;
  platform::FileStatus st;
  if (platform::Result r = file.open(dir, name, &st, &buffer, links); !r.ok()) {
    entry = FileEntry{};
    entry.name = name;
    if (open_error != nullptr) *open_error = r;
    return false;
  }
  return identify_open_file(entry, name, file, st, report, facts, open_error);
}

bool identify_open_file(FileEntry& entry, const std::string& name, platform::InputFile& file,
                        const platform::FileStatus& st, Report* report, PictureFacts* facts,
                        platform::Result* load_error) {
  auto start_entry = [&] {
    entry = FileEntry{};
    entry.name = name;
    if (!platform::to_local(st.modified, &entry.modified)) entry.modified = std::tm{};
    split_name(entry.name, &entry.base_name, &entry.extension);
    entry.size = st.size;
    entry.writable = st.writable;
  };
  if (!file.whole()) {
    // A large file is recognised from its head before more of it is read:
    // one that no reader takes costs no more than that.
    bool recognised = false;
    file.read([&](const unsigned char* data, size_t size) {
      FileEntry head;
      head.name = name;
      recognised = identify_data(head, Input(data, size), nullptr);
    });
    if (recognised) {
      platform::Result r = file.load_whole();
      if (!r.ok()) {
        start_entry();
        if (load_error != nullptr) *load_error = r;
        return false;
      }
    }
    if (!recognised) {
      start_entry();
      return false;
    }
  }
  bool found = false;
  int pass = 0;
  file.read([&](const unsigned char* data, size_t size) {
    // Called again only when the file was cut short while it was read:
    // everything found the first time is dropped.
    if (pass++ > 0 && report != nullptr) report->clear();
    start_entry();
    found = identify_data(entry, Input(data, size, file.windows()), report, facts);
  });
  return found;
}

bool identify_data(FileEntry& entry, const Input& whole, Report* report, PictureFacts* facts_out) {
  PictureFacts facts;
  // PNG examines the contents of the chunks it reports, when it reports.
  ProbeContext ctx{whole.rewound(), entry.name, facts, report, report != nullptr};
  if (!identify(ctx)) return false;
  entry.format = facts.format;
  entry.status = facts.status;
  entry.width = facts.width;
  entry.height = facts.height;
  if (facts_out != nullptr) *facts_out = std::move(facts);
  return true;
}
