// A seam for tests of what survives a kill or a failing disk: every call
// that changes a file (create, write, truncate, rename, remove, set time)
// passes it before and after. In the program that ships it does nothing.
// In the test build of the program (PIXOLAN_FAULT_SEAM defined) the
// environment variable PIXOLAN_FAULT chooses a fault by the call's number
// N (1 for the first file-changing call of the run):
//   "kill-before:N"     the process kills itself before the Nth call
//   "kill-after:N"      ... right after it
//   "fail:N:ERRNO"      the Nth call fails with that error number
//   "fail-from:N:ERRNO" that call and every later one fail
// Only the test build keeps the count, in one place of its own.
#pragma once

#ifdef PIXOLAN_FAULT_SEAM

namespace platform::fault {

// The error number the call must fail with, or 0 to go on.
int before_change();
void after_change();

// Replaces the plan (a PIXOLAN_FAULT text; empty: none) and starts the
// count afresh, for tests in one process. True: the seam is there.
bool set_plan(const char* spec);

}  // namespace platform::fault

#else

namespace platform::fault {

inline int before_change() { return 0; }
inline void after_change() {}
inline bool set_plan(const char*) { return false; }

}  // namespace platform::fault

#endif

namespace platform::fault {

// Calls after_change() when the scope ends.
struct Scope {
  Scope() = default;
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope() { after_change(); }
};

}  // namespace platform::fault
