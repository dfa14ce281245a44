/*
 * Runs the built programs as child processes and captures what they write, and provides scratch
 * directories, sample bytes and small PNG files for the tests. Each run writes its standard input
 * to a file in a fresh scratch directory and sends the child's standard output and error to files
 * there. It reads them back twice: raw, and with Windows CR LF line ends made LF. LC_ALL and TZ
 * are set in this process's environment before a child starts, so the child inherits them, and are
 * put back afterwards.
 */
#include "program_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/input_file.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace fs = std::filesystem;

// Files are read and written through the C library, which takes names as
// the system's bytes (std::filesystem may convert them on the way).
static std::string slurp(const std::string& path) {
  std::string bytes;
  // A file that cannot be opened reads as empty, so a missing out or err file looks like a run
  // that wrote nothing.
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

// The text of a Windows text stream with its CR LF line ends made LF, so
// that one expectation holds on every system; elsewhere the bytes as they
// are.
static std::string lf_lines(const std::string& bytes) {
  if (!platform::testing::is_windows()) return bytes;
  std::string text;
  // Only a CR directly followed by LF is dropped: "a\r\nb\r" becomes "a\nb\r".
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
  return text;
}

std::string open_failure_text(const std::string& dir, const std::string& name) {
  std::unique_ptr<platform::Directory> opened;
  // When the directory itself cannot be opened, that failure's text is returned instead of the
  // file's.
  if (platform::Result r = platform::open_directory(dir, &opened); !r.ok()) return r.text;
  platform::InputFile file;
  platform::FileStatus status;
  platform::ReadBuffer buffer;
  // The result's text is returned whether or not the open failed; the tests pass names that are
  // missing, so it is the error text a run reports for them.
  return file.open(*opened, name, &status, &buffer, platform::Links::Follow).text;
}

namespace {

using Runner = int (*)(const std::string&, const std::vector<std::string>&, const std::string&,
                       const std::string&, const std::string&, const std::string&);

ProgramResult run_with(Runner runner, const std::string& name, const std::vector<std::string>& args,
                       const std::string& cwd, const std::string& input,
                       const std::string& locale) {
  ScratchDir io;
  io.write("in", input);
  // A name containing '/' is used as the path as it stands, as with python3; a bare name such as
  // "zarizo" becomes PROGRAM_DIR/zarizo plus the executable suffix.
  std::string program =
      name.find('/') != std::string::npos
          ? name
          : std::string(PROGRAM_DIR) + "/" + name + platform::testing::executable_suffix();
  ProgramResult result;
  // The locale of the programs started: C unless a test names another.
  const char* old_locale = std::getenv("LC_ALL");
  // The value is copied because a later set_env may overwrite the string getenv returned.
  std::string saved = old_locale ? old_locale : "";
  platform::testing::set_env("LC_ALL", locale.c_str());
  result.exit_code =
      runner(program, args, cwd, io.path() + "/in", io.path() + "/out", io.path() + "/err");
  // The raw fields keep the exact bytes for checks such as the JSON read-back; out and err are for
  // text comparison.
  result.raw_out = slurp(io.path() + "/out");
  result.raw_err = slurp(io.path() + "/err");
  result.out = lf_lines(result.raw_out);
  result.err = lf_lines(result.raw_err);
  // A variable that was unset before the run is unset again, not left empty.
  platform::testing::set_env("LC_ALL", old_locale ? saved.c_str() : nullptr);
  return result;
}

}  // namespace

ProgramResult run_program_as(const std::string& name, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& input,
                             const std::string& locale) {
  return run_with(platform::testing::run_process, name, args, cwd, input, locale);
}

ProgramResult run_program_utf8(const std::string& name, const std::vector<std::string>& args,
                               const std::string& cwd) {
  // Empty input and the C locale; only the process starter differs from run_program_as.
  return run_with(platform::testing::run_process_utf8, name, args, cwd, "", "C");
}

std::vector<ProgramResult> run_programs_at_once(const std::string& name,
                                                const std::vector<std::string>& args,
                                                const std::string& cwd, int count) {
  ScratchDir io;
  io.write("in", "");
  std::string program =
      std::string(PROGRAM_DIR) + "/" + name + platform::testing::executable_suffix();
  // The environment is set once, before the threads start: they only read it.
  const char* old_locale = std::getenv("LC_ALL");
  std::string saved = old_locale ? old_locale : "";
  platform::testing::set_env("LC_ALL", "C");
  // Sized before the threads start, so each thread writes only its own element and the vector
  // never reallocates under them.
  std::vector<ProgramResult> results(static_cast<size_t>(count));
  std::vector<std::thread> runs;
  for (int i = 0; i < count; ++i) {
    runs.emplace_back([&, i] {
      // Each run gets its own out and err file by index; all of them share the one empty input
      // file.
      std::string out = io.path() + "/out" + std::to_string(i);
      std::string err = io.path() + "/err" + std::to_string(i);
      results[i].exit_code =
          platform::testing::run_process(program, args, cwd, io.path() + "/in", out, err);
    });
  }
  for (std::thread& run : runs) run.join();
  // LC_ALL is restored only after every thread has joined, since each process started inherits it.
  platform::testing::set_env("LC_ALL", old_locale ? saved.c_str() : nullptr);
  for (int i = 0; i < count; ++i) {
    ProgramResult& r = results[i];
    r.raw_out = slurp(io.path() + "/out" + std::to_string(i));
    r.raw_err = slurp(io.path() + "/err" + std::to_string(i));
    r.out = lf_lines(r.raw_out);
    r.err = lf_lines(r.raw_err);
  }
  return results;
}

ScratchDir::ScratchDir() : path_(platform::testing::make_temp_dir("pixtest")) {}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Give back write permission that a test may have taken away.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  // Errors go into ec rather than being thrown, so a directory that cannot be removed is left
  // behind without a failure.
  fs::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  // Each parent prefix is made in order before the file opens: "sub/deep/b.png" makes sub, then
  // sub/deep.
  std::string p = path_ + "/" + name;
  for (size_t cut = name.find('/'); cut != std::string::npos; cut = name.find('/', cut + 1))
    platform::testing::make_directory(path_ + "/" + name.substr(0, cut));
  // If the file cannot be opened, nothing is written and no error is reported.
  if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

std::string ScratchDir::read(const std::string& name) const { return slurp(path_ + "/" + name); }

bool ScratchDir::exists(const std::string& name) const {
  return platform::testing::exists(path_ + "/" + name);
}

std::vector<std::string> ScratchDir::list() const {
  std::vector<std::string> names = platform::testing::list_dir(path_);
  // The entry named WINDOWS_LOCK_FILE is removed, so expected listings need not include it.
  std::erase(names, std::string(WINDOWS_LOCK_FILE));
  return names;
}

std::string read_sample(const std::string& name) {
  return slurp(std::string(SOURCE_DIR) + "/samples/" + name);
}

ScopedTimeZone::ScopedTimeZone(const char* tz) {
  const char* old = std::getenv("TZ");
  // had_tz_ tells an unset TZ from an empty one, so the destructor can unset it again.
  had_tz_ = old != nullptr;
  if (had_tz_) old_tz_ = old;
  platform::testing::set_env("TZ", tz);
}

ScopedTimeZone::~ScopedTimeZone() {
  platform::testing::set_env("TZ", had_tz_ ? old_tz_.c_str() : nullptr);
}

std::string tiny_png(uint32_t width, uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // IHDR holds the width, height, bit depth 8, colour type 2 and three zero bytes; the explicit
  // length 5 keeps the NULs. Every CRC field is written as zero.
  png += be32s(13) + "IHDR" + be32s(width) + be32s(height) +
         std::string("\x08\x02\x00\x00\x00", 5) + be32s(0);
  png += be32s(2) + "IDAT" + std::string("\x78\x01", 2) + be32s(0);
  png += be32s(0) + "IEND" + be32s(0);
  return png;
}

std::string png_line(const std::string& name, int w, int h) {
  // The tab-separated report line for a picture like tiny_png(w, h): png_line("a.png", 2, 3) gives
  // "a.png:\tPNG:\t2x3pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n".
  return name + ":\tPNG:\t" + std::to_string(w) + "x" + std::to_string(h) +
         "pixels 8bits colors\tTrue Color\tNon-Interlaced\tOK\n";
}

ProgramResult run_utc(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd) {
  // TZ is UTC for the child and is restored when utc goes out of scope, after the run has
  // returned.
  ScopedTimeZone utc("UTC");
  return run_program_as(program, args, cwd);
}
