#include "rename/number_lock.h"

#include <algorithm>
#include <thread>

std::chrono::microseconds NumberLock::sleep(std::chrono::microseconds time) {
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(time);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

// The lock is tried without blocking and tried again after a pause that
// grows from a tenth of a millisecond to two: another run holds it for the
// time of one number and one rename, so the wait is short, and a wait in
// steps lets the run tell when it has waited a second.
NumberLock::NumberLock(platform::Directory& dir, const std::string& counter_name,
                       const std::function<void()>& waited_long, const Sleep& sleep)
    : dir_(dir) {
  using std::chrono::microseconds;
  constexpr microseconds LONG_WAIT{1000000};
  constexpr microseconds LONGEST_PAUSE{2000};
  microseconds pause{100};
  microseconds waited{0};
  bool said = false;
  for (;;) {
    result_ = dir_.try_lock(counter_name, &held_);
    if (!result_.ok() || held_) return;
    if (!said && waited >= LONG_WAIT) {
      said = true;
      if (waited_long) waited_long();
    }
    waited += sleep(pause);
    pause = std::min(pause * 2, LONGEST_PAUSE);
  }
}

void NumberLock::release() {
  if (!held_) return;
  dir_.unlock();
  held_ = false;
}
