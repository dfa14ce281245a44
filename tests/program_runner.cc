#include "program_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

static std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

ProgramResult run_program_as(const std::string& name, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& input,
                             const std::string& locale) {
  ScratchDir io;
  std::string in_path = io.path() + "/in", out_path = io.path() + "/out",
              err_path = io.path() + "/err";
  io.write("in", input);
  std::string program =
      name.find('/') != std::string::npos ? name : std::string(PROGRAM_DIR) + "/" + name;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  ProgramResult result;
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("LC_ALL", locale.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = slurp(out_path);
  result.err = slurp(err_path);
  return result;
}

ScratchDir::ScratchDir() {
  std::string templ = (fs::temp_directory_path() / "pixtest-XXXXXX").string();
  char* made = mkdtemp(templ.data());
  path_ = made ? made : "";
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Give back write permission that a test may have taken away.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDir::read(const std::string& name) const { return slurp(path_ + "/" + name); }

bool ScratchDir::exists(const std::string& name) const {
  std::error_code ec;
  return fs::exists(fs::symlink_status(fs::path(path_) / name, ec));
}

std::vector<std::string> ScratchDir::list() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_sample(const std::string& name) {
  return slurp(std::string(SOURCE_DIR) + "/samples/" + name);
}

ScopedTimeZone::ScopedTimeZone(const char* tz) {
  const char* old = getenv("TZ");
  had_tz_ = old != nullptr;
  if (had_tz_) old_tz_ = old;
  setenv("TZ", tz, 1);
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (had_tz_)
    setenv("TZ", old_tz_.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

std::string tiny_png(uint32_t width, uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += be32s(13) + "IHDR" + be32s(width) + be32s(height) + std::string("\x08\x02\x00\x00\x00", 5) +
         be32s(0);
  png += be32s(2) + "IDAT" + std::string("\x78\x01", 2) + be32s(0);
  png += be32s(0) + "IEND" + be32s(0);
  return png;
}
