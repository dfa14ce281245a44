// The lock of a picture directory under which a run gives out the numbers
// of its counter file: taken before a number is taken, let go as soon as
// the number is saved (and, without a question to ask, its rename done),
// so that runs renaming in one directory at once never give out one
// number twice. A run holds one such lock at a time and never while a
// question waits for the user.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/platform.h"

class NumberLock {
 public:
  // How a wait passes: by sleeping, or in a test by counting. Gives the
  // time that passed, which a loaded machine makes longer than asked for.
  using Sleep = std::function<std::chrono::microseconds(std::chrono::microseconds)>;
  static std::chrono::microseconds sleep(std::chrono::microseconds time);

  // Waits until the lock of `dir` for the counter file `counter_name` is
  // held; `waited_long` is called once when the wait has passed one second,
  // and the wait goes on. A lock that cannot be had at all ends the wait
  // with the system's error in result().
  NumberLock(platform::Directory& dir, const std::string& counter_name,
             const std::function<void()>& waited_long, const Sleep& sleep = NumberLock::sleep);
  ~NumberLock() { release(); }
  NumberLock(const NumberLock&) = delete;
  NumberLock& operator=(const NumberLock&) = delete;

  bool held() const { return held_; }
  const platform::Result& result() const { return result_; }
  void release();

 private:
  platform::Directory& dir_;
  bool held_ = false;
  platform::Result result_;
};
