/*
 * Fills a FileEntry from the file system, then offers the file's bytes to each reader in PROBES
 * order, stopping at the first that takes it.
 */
#include "driver/file_entry.h"

#include "formats/probe.h"
#include "platform/mapped_file.h"
#include "platform/platform.h"

void split_name(const std::string& name, std::string* base, std::string* extension) {
  // Both "/" and "\" end the directory part. The extension comes after the last dot of the file
  // part only: "a.b/c" gives base "c" and no extension, and ".png" gives an empty base.
  size_t slash = name.find_last_of("/\\");
  std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  size_t dot = file.rfind('.');
  if (dot == std::string::npos) {
    *base = file;
    extension->clear();
  } else {
    *base = file.substr(0, dot);
    *extension = file.substr(dot + 1);
  }
}

bool fill_file_entry(FileEntry& entry, const RunOptions& options, std::FILE* report) {
  platform::FileStatus st = platform::file_status(entry.name);
  if (!st.exists || !st.regular) return false;
  // If the time cannot be converted, modified becomes an all-zero tm rather than keeping whatever
  // was there before.
  if (!platform::to_local(st.modified, &entry.modified)) entry.modified = std::tm{};
  split_name(entry.name, &entry.base_name, &entry.extension);
  entry.size = st.size;
  return identify_file(entry, options, report);
}

bool identify_file(FileEntry& entry, const RunOptions& options, std::FILE* report) {
  platform::MappedFile file;
  if (!file.open(entry.name)) return false;
  return identify_data(entry, options, Input(file.data(), file.size()), report);
}

bool identify_data(FileEntry& entry, const RunOptions& options, const Input& data,
                   std::FILE* report) {
  Input whole = data.rewound();
  // Programs are never taken for pictures, whatever follows their header.
  unsigned char head[2];
  if (whole.read(head, 2) == 2 && head[0] == 'M' && head[1] == 'Z') return false;

  for (ProbeFunction probe : PROBES) {
    // Each probe gets a fresh rewound Input, so what one probe reads never moves the starting
    // point of the next.
    ProbeContext ctx{entry, options, whole.rewound(), report};
    if (probe(ctx)) return true;
  }
  return false;
}
