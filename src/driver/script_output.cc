/*
 * Writes each word's JSON line through one reused object. A write error is kept in out_error_: it
 * stops every later send(), drops the summary, and turns the exit code into 3.
 */
#include "driver/script_output.h"

#include <cerrno>

#include "core/messages.h"
#include "driver/json_objects.h"
#include "platform/platform.h"

bool ScriptOutput::send() {
  // After the first refused line, nothing more is written.
  if (out_error_ != 0) return false;
  // errno is cleared so that a failure setting no errno is reported as EIO.
  errno = 0;
  if (console_.out_json(line_.finish())) return true;
  out_error_ = errno != 0 ? errno : EIO;
  return false;
}

bool ScriptOutput::unreadable(std::string_view word, const platform::Result& why,
                              std::string_view refusal_action) {
  ++counts_.failed;
  if (!json_) return true;
  std::string_view reason;
  if (why.error == platform::LINK_NOT_FOLLOWED)
    reason = "symlink";
  else if (why.error == EISDIR || why.error == platform::NOT_REGULAR_FILE)
    reason = "not-regular";
  // Without a refusal action, or for other errors, the word gets a plain error object.
  if (refusal_action.empty() || reason.empty())
    error_object(object(), word, why.text);
  else
    action_object(object(), word, {}, refusal_action, reason, messages::name_error(word, why.text));
  return send();
}

int ScriptOutput::finish(int exit_code) {
  // The summary goes to standard output as JSON, or otherwise as text on standard error.
  if (out_error_ == 0 && summary_) {
    if (json_) {
      counts_.json(object());
      send();
    } else {
      console_.err_text(counts_.text());
    }
  }
  // A refused line overrides the words' own exit code.
  if (out_error_ == 0) return exit_code;
  console_.err_text("standard output: " + platform::error_text(out_error_) + "\n");
  return 3;
}
