// Test services on Windows.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "platform/testing.h"

namespace platform::testing {

namespace {

// One argument as the C runtime splits the command line again: quoted when
// it holds blanks or quotes (or is empty), backslashes before a quote
// doubled.
std::string quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string q = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
    } else {
      if (c == '"') q.append(backslashes + 1, '\\');
      backslashes = 0;
    }
    q += c;
  }
  q.append(backslashes, '\\');
  return q + "\"";
}

// The handle is inheritable, so a child started with handle inheritance on receives it as a
// standard handle. Write mode creates or truncates; read mode needs an existing file. A failure
// gives INVALID_HANDLE_VALUE, which is passed on as it is.
HANDLE open_inheritable(const std::string& name, bool write) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  return CreateFileA(name.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, write ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// Runs the program in cwd with its standard handles redirected to the named files, waits without a
// time limit and returns its exit code. It returns 127 when the process cannot be started. The
// parent's copies of the three handles are closed in either case. command_line.data() supplies the
// writable buffer that CreateProcessA requires.
int run_process(const std::string& program, const std::vector<std::string>& args,
                const std::string& cwd, const std::string& in, const std::string& out,
                const std::string& err) {
  std::string command_line = quote(program);
  for (const auto& a : args) command_line += " " + quote(a);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = open_inheritable(in, false);
  si.hStdOutput = open_inheritable(out, true);
  si.hStdError = open_inheritable(err, true);
  PROCESS_INFORMATION pi{};
  int exit_code = 127;
  if (CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     cwd.c_str(), &si, &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    exit_code = static_cast<int>(code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return exit_code;
}

bool run_on_terminal(const std::string&, const std::vector<std::string>&, const std::string&,
                     std::string*) {
  return false;  // a console cannot be captured the way a pseudo-terminal can
}

std::string executable_suffix() { return ".exe"; }

bool is_windows() { return true; }

bool has_locale(const char*) { return false; }

// A null value becomes the empty string, which _putenv_s treats as removing the variable. _tzset
// then makes a changed TZ take effect for this process's C runtime time functions.
void set_env(const char* name, const char* value) {
  // _putenv_s also sets the process environment that started programs get.
  _putenv_s(name, value != nullptr ? value : "");
  _tzset();
}

std::string make_temp_dir(const std::string& prefix) {
  char base[MAX_PATH + 1];
  // GetTempPathA returns the needed size when the buffer is too small, so anything over MAX_PATH
  // counts as failure. The path it returns ends in a backslash, so the prefix is appended
  // directly.
  DWORD n = GetTempPathA(sizeof base, base);
  if (n == 0 || n > MAX_PATH) return std::string();
  // Up to 1000 names of the form prefix-pid-number are tried. The number is (tick count + i *
  // 7919) mod 1000000; at tick 5000, the try with i = 1 uses 12919. CreateDirectoryA fails on an
  // existing name, so the first directory it creates is returned. If every try fails, the result
  // is empty.
  for (unsigned i = 0; i < 1000; ++i) {
    std::string dir = std::string(base) + prefix + "-" + std::to_string(GetCurrentProcessId()) +
                      "-" + std::to_string((GetTickCount() + i * 7919u) % 1000000u);
    if (CreateDirectoryA(dir.c_str(), nullptr)) return dir;
  }
  return std::string();
}

bool is_superuser() { return false; }

// Sets the access and write times and leaves the creation time alone. FILE_FLAG_BACKUP_SEMANTICS
// lets a directory be opened too. Unix seconds are shifted to the FILETIME epoch, scaled to
// 100-nanosecond ticks and split into low and high 32-bit halves.
bool set_file_time(const std::string& path, std::time_t when) {
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  int64_t ticks = (static_cast<int64_t>(when) + 11644473600LL) * 10000000LL;
  FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
  bool ok = SetFileTime(h, nullptr, &ft, &ft);
  CloseHandle(h);
  return ok;
}

// Share mode 0 means no other open of the file succeeds while the lock lives, and the file must
// already exist. A failed open leaves handle_ unset, which the destructor checks before closing.
FileLock::FileLock(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) handle_ = h;
}

FileLock::~FileLock() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool make_fifo(const std::string&) { return false; }

bool make_socket(const std::string&) { return false; }

bool run_process_with_memory_limit(const std::string&, const std::vector<std::string>&,
                                   const std::string&, const std::string&, const std::string&,
                                   const std::string&, uint64_t, int*) {
  return false;
}

bool make_directory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr); }

// Lists dir without "." and "..", sorted byte-wise so the result does not depend on the file
// system's order. A missing or unreadable dir gives an empty list.
std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Converts in two passes, first measuring, then filling. Passing the size means no terminating NUL
// is counted. Empty input or a failed conversion gives an empty string.
std::wstring from_utf8(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

}  // namespace

// The path goes through the W call, so the name is not limited to the active code page. A short
// write counts as failure, and the handle is closed either way.
bool write_utf8_named(const std::string& dir, const std::string& utf8_name,
                      const std::string& bytes) {
  std::wstring path = from_utf8(dir + "\\" + utf8_name);
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  return CloseHandle(h) && ok;
}

// Works like run_process, but the program, the command line and cwd are converted from UTF-8 for
// CreateProcessW. The names of the redirect files still go through the A call in open_inheritable.
int run_process_utf8(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, const std::string& in, const std::string& out,
                     const std::string& err) {
  std::string command_line = quote(program);
  for (const auto& a : args) command_line += " " + quote(a);
  std::wstring wide_line = from_utf8(command_line);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = open_inheritable(in, false);
  si.hStdOutput = open_inheritable(out, true);
  si.hStdError = open_inheritable(err, true);
  PROCESS_INFORMATION pi{};
  int exit_code = 127;
  if (CreateProcessW(from_utf8(program).c_str(), wide_line.data(), nullptr, nullptr, TRUE, 0,
                     nullptr, from_utf8(cwd).c_str(), &si, &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    exit_code = static_cast<int>(code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return exit_code;
}

// Converts UTF-8 to code page 932 through UTF-16, measuring each step before filling it. No
// default character is given, so characters that code page 932 lacks become the system default
// character.
std::string to_cp932(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  int m = WideCharToMultiByte(932, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(932, 0, wide.data(), n, out.data(), m, nullptr, nullptr);
  return out;
}

}  // namespace platform::testing
