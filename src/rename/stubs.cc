// Placeholders until renaming is built: recognised pictures are passed over.
#include "rename/rename.h"

bool name_fits_template(FileEntry&, const RunOptions&) { return false; }
int load_counter(RunOptions& options) {
  if (options.template_from_file) options.name_template = "%D-%b-img%x.%e";
  options.counter = 0;
  return 0;
}
int save_counter(const RunOptions&) { return 0; }
int rename_entry(FileEntry&, const RunOptions&) { return 0; }
int restore_entry(FileEntry&, const RunOptions&) { return 0; }
std::FILE* open_undo_file(RunOptions&) { return nullptr; }
