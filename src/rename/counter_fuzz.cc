// Fuzz target: a counter file of arbitrary contents is loaded and rewritten
// in a scratch directory. What a rewrite stores must load back: the run's
// template with its counter.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/platform.h"
#include "rename/counter_file.h"

static void write_file(const char* name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The working directory stays as it is: libFuzzer keeps its corpus by
  // relative names.
  // Removed at exit by its own destructor (an atexit call could run after
  // the path itself is gone).
  struct ScratchDir {
    std::filesystem::path path;
    ~ScratchDir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const ScratchDir dir = [] {
    namespace fs = std::filesystem;
    std::random_device random;
    fs::path made;
    do made = fs::temp_directory_path() / ("counter-fuzz-" + std::to_string(random()));
    while (!fs::create_directory(made));
    return ScratchDir{made};
  }();
  static const std::string file = (dir.path / "fuzz.CNT").string();
  static const std::unique_ptr<platform::Directory> files = [] {
    std::unique_ptr<platform::Directory> opened;
    if (!platform::open_directory(dir.path.string(), &opened).ok()) std::abort();
    return opened;
  }();

  for (bool from_file : {true, false}) {
    write_file(file.c_str(), data, size);
    CounterSettings settings;
    settings.file_name = "fuzz.CNT";
    if (!from_file) settings.name_template = "%D-%b-img%x.%e";
    CounterFile counter;
    counter.load(*files, settings);
    counter.next();
    if (!counter.save().ok()) continue;

    CounterSettings again = settings;
    again.name_template = counter.name_template();
    CounterFile reloaded;
    reloaded.load(*files, again);
    if (reloaded.counter() != counter.counter()) {
      std::fprintf(stderr, "saved %d for [%s], loaded %d\n", counter.counter(),
                   counter.name_template().c_str(), reloaded.counter());
      std::abort();
    }
  }
  std::remove(file.c_str());
  return 0;
}
