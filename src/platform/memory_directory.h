// A directory held in memory behind the platform's Directory, for the unit
// tests of the code that works on files (the counter file, the jobs): the
// tests see every byte and every name at once, need no scratch directory,
// and can make the directory's calls fail where they choose.
//
// Files are nodes that names point to, as on a disk: a file open for
// writing keeps its node when another file is renamed over its name, and
// `node_of` tells whether a name still has the node it had.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_file.h"
#include "platform/platform.h"

namespace platform::testing {

class MemoryDirectory final : public Directory {
 public:
  struct Node {
    std::string bytes;
    bool directory = false;
    bool writable = true;  // write permission
    std::time_t modified = 0;
  };

  explicit MemoryDirectory(DirectoryId id = {1, 1}) : id_(id) {}

  // The test's side.
  void write(const std::string& name, const std::string& bytes, std::time_t modified = 0);
  void make_directory(const std::string& name);
  void erase(const std::string& name) { entries_.erase(name); }
  // The bytes of a file; empty when there is none.
  std::string read(const std::string& name) const;
  // The names, sorted by byte order.
  std::vector<std::string> names() const;
  // The node a name points to (null: none), to tell a file from its
  // replacement.
  const Node* node_of(const std::string& name) const;
  // From now on every call fails with `error`, as for a directory that was
  // removed (ENOENT) or made unreadable (EACCES); 0 makes it whole again.
  void break_with(int error) { broken_ = error; }
  // The file-changing calls (create, write, truncate, rename, remove, set
  // time) from the `call`th one on, counted from now, fail with `error`;
  // `only_that_one` fails that call alone.
  void fail_changes(long call, int error, bool only_that_one = false);
  // How many file-changing calls were made.
  long changes() const { return changes_; }
  // may_change_entries() says `error` (0: it says yes), as for a folder
  // that this process may not write; the calls themselves are not refused.
  void deny_entry_changes(int error) { entry_changes_error_ = error; }
  // The directory's lock as other runs hold it: the next `tries` attempts
  // find it taken; `before_taken` runs each time it is taken (what another
  // run did while it held it); `error` makes it one that cannot be had.
  void hold_lock_for(int tries) { busy_tries_ = tries; }
  std::function<void()> before_taken;
  void refuse_lock(int error) { lock_error_ = error; }
  bool locked() const { return locked_; }

  // The platform's side.
  DirectoryId id() const override { return id_; }
  Result usable() override;
  FileStatus status(const std::string& name) override;
  bool exists(const std::string& name) override;
  Result open_input(const std::string& name, Links links, InputFile* file, FileStatus* status,
                    ReadBuffer* buffer) override;
  Result read_file(const std::string& name, size_t limit, std::string* out) override;
  Result create_new(const std::string& name, std::unique_ptr<OutputFile>* file) override;
  Result create_private(const std::string& name, std::unique_ptr<OutputFile>* file) override;
  Result open_existing(const std::string& name, std::unique_ptr<OutputFile>* file) override;
  Result rename_no_replace(const std::string& from, const std::string& to) override;
  Result rename_replace(const std::string& from, const std::string& to) override;
  Result remove_file(const std::string& name) override;
  Result set_writable(const std::string& name, bool writable) override;
  Result set_modified_time(const std::string& name, std::time_t when) override;
  Result copy_permissions(const std::string& model, const std::string& target) override;
  bool has_no_write_bits(const std::string& name) override;
  Result may_change_entries() override;
  std::vector<std::string> names_with_prefix(const std::string& prefix) override;
  FileStamp stamp(const std::string& name) override;
  Result try_lock(const std::string& counter_name, bool* taken) override;
  void unlock() override { locked_ = false; }

  // The error number the next file-changing call fails with, or 0.
  int change();

 private:
  // The node of a name, or null with the error in `*r`.
  std::shared_ptr<Node> find(const std::string& name, Result* r) const;

  DirectoryId id_;
  std::map<std::string, std::shared_ptr<Node>> entries_;
  int broken_ = 0;
  int entry_changes_error_ = 0;
  long changes_ = 0;
  long fail_from_ = 0;  // 0: none
  int fail_error_ = 0;
  bool fail_once_ = false;
  int busy_tries_ = 0;
  int lock_error_ = 0;
  bool locked_ = false;
};

}  // namespace platform::testing
