// Fuzz target: a counter file of arbitrary contents is loaded and rewritten
// in a scratch directory. What a rewrite stores must load back: the run's
// template with its counter.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/run_options.h"
#include "rename/rename.h"

static void write_file(const char* name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The working directory stays as it is: libFuzzer keeps its corpus by
  // relative names.
  static char dir[] = "/tmp/counter-fuzz-XXXXXX";
  static const std::string file = [] {
    if (mkdtemp(dir) == nullptr) std::abort();
    std::atexit([] { rmdir(dir); });
    return std::string(dir) + "/fuzz.CNT";
  }();

  for (bool from_file : {true, false}) {
    write_file(file.c_str(), data, size);
    RunOptions options;
    options.mode = Mode::Rename;
    options.counter_file_name = file;
    options.template_from_file = from_file;
    if (!from_file) options.name_template = "%D-%b-img%x.%e";
    load_counter(options);
    if (options.counter < 2147483647) ++options.counter;
    if (save_counter(options) != 0) continue;

    RunOptions again = options;
    again.counter = 0;
    again.template_from_file = false;
    load_counter(again);
    if (again.counter != options.counter) {
      std::fprintf(stderr, "saved %d for [%s], loaded %d\n", options.counter,
                   options.name_template.c_str(), again.counter);
      std::abort();
    }
  }
  std::remove(file.c_str());
  return 0;
}
