// The undo file: a batch file of "ren NEW OLD" lines, one per rename of
// the run, named after the time the run started.
#include <cerrno>
#include <cstdio>

#include "driver/console.h"
#include "platform/platform.h"
#include "rename/rename.h"

std::FILE* open_undo_file(RunOptions& options) {
  options.undo_stream = nullptr;
  std::time_t when = platform::now();
  // A file of an earlier run started in the same second is never replaced:
  // the name of the next free second is taken instead.
  int err = 0;
  for (int attempt = 0; attempt < 60; ++attempt, ++when) {
    std::tm t{};
    if (!platform::to_local(when, &t)) {
      err = errno ? errno : EINVAL;
      break;
    }
    char name[96];
    std::snprintf(name, sizeof name, "U%04d%02d%02d%02d%02d%02d.BAT", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::FILE* f = std::fopen(name, "wbx");
    if (f == nullptr) {
      err = errno;
      if (err == EEXIST) continue;
      break;
    }
    std::fprintf(f, "rem %04d/%02d/%02d %02d:%02d:%02d\r\n\r\n", t.tm_year + 1900, t.tm_mon + 1,
                 t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::fflush(f);
    options.undo_stream = f;
    return f;
  }
  error_printf("Make Undo File: %s", platform::error_text(err).c_str());
  return nullptr;
}
