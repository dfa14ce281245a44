/*
 * Holds the test build's fault plan, read from PIXOLAN_FAULT on first use. Each call of
 * before_change is counted, and at the planned number the process is killed or an error number is
 * returned. after_change kills right after the counted call, and set_plan replaces the plan.
 */
#include "platform/fault_seam.h"

#ifdef PIXOLAN_FAULT_SEAM

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform::fault {

namespace {

enum class Kind { None, KillBefore, KillAfter, Fail, FailFrom };

struct Plan {
  Kind kind = Kind::None;
  long call = 0;
  int error = 0;
  long count = 0;  // file-changing calls so far
};

// An absent or unknown text leaves Kind::None. "fail:3:28" gives Fail, call 3, error 28.
Plan parse_plan(const char* spec) {
  Plan plan;
  if (spec == nullptr) return plan;
  struct Name {
    const char* prefix;
    Kind kind;
  } names[] = {{"kill-before:", Kind::KillBefore},
               {"kill-after:", Kind::KillAfter},
               {"fail-from:", Kind::FailFrom},
               {"fail:", Kind::Fail}};
  for (const Name& n : names) {
    size_t len = std::strlen(n.prefix);
    if (std::strncmp(spec, n.prefix, len) != 0) continue;
    char* end = nullptr;
    plan.kind = n.kind;
    plan.call = std::strtol(spec + len, &end, 10);
    if (end != nullptr && *end == ':')
      plan.error = static_cast<int>(std::strtol(end + 1, nullptr, 10));
    break;
  }
  return plan;
}

// The test build's one piece of process state: the plan and the count.
Plan& plan() {
  // Read once, on the first call; the count then lasts for the whole process.
  static Plan p = parse_plan(std::getenv("PIXOLAN_FAULT"));
  return p;
}

}  // namespace

int before_change() {
  Plan& p = plan();
  ++p.count;
  // SIGKILL cannot be caught, so nothing in the program cleans up, just as after a real kill.
  if (p.kind == Kind::KillBefore && p.count == p.call) ::kill(::getpid(), SIGKILL);
  if (p.kind == Kind::Fail && p.count == p.call) return p.error;
  if (p.kind == Kind::FailFrom && p.count >= p.call) return p.error;
  return 0;
}

bool set_plan(const char* spec) {
  plan() = parse_plan(spec);
  return true;
}

void after_change() {
  Plan& p = plan();
  // Does not count: it compares with the number that before_change gave the same call, so it must
  // come after it.
  if (p.kind == Kind::KillAfter && p.count == p.call) ::kill(::getpid(), SIGKILL);
}

}  // namespace platform::fault

#endif
