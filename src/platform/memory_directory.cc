/*
 * Keeps a flat map from names to shared nodes and answers the platform's Directory calls from it.
 * Output files hold their own share of a node, so renames, replacements and removals change names
 * only. A test injects faults through several counters and errors: broken_ fails nearly every
 * call, change() counts the file-changing calls and fails the chosen ones, and the lock fields
 * script what try_lock answers.
 */
#include "platform/memory_directory.h"

#include <cerrno>

namespace platform::testing {

namespace {

// A writer on one node. Once close() drops the node, every change and publish fails with EBADF.
class MemoryOutputFile final : public OutputFile {
 public:
  MemoryOutputFile(MemoryDirectory& dir, std::shared_ptr<MemoryDirectory::Node> node)
      : dir_(dir), node_(std::move(node)), end_(node_->bytes.size()) {}

  // Everything from end_ on is replaced, so the node ends right after these bytes. With "abcdef"
  // and end_ 3, writing "XY" leaves "abcXY".
  Result write(std::string_view bytes) override {
    if (!node_) return failure(EBADF);
    if (int err = dir_.change()) return failure(err);
    // The change is counted before the write, so a failed write leaves the bytes as they were.
    node_->bytes.replace(end_, std::string::npos, bytes);
    end_ += bytes.size();
    return Result::done();
  }
  Result write_at(uint64_t offset, std::string_view bytes) override {
    if (!node_) return failure(EBADF);
    if (int err = dir_.change()) return failure(err);
    // A gap is filled with zero bytes. With "abc", write_at(5, "xy") gives "abc\0\0xy". end_ does
    // not move.
    if (node_->bytes.size() < offset + bytes.size()) node_->bytes.resize(offset + bytes.size());
    node_->bytes.replace(offset, bytes.size(), bytes);
    return Result::done();
  }
  Result truncate(uint64_t size) override {
    if (!node_) return failure(EBADF);
    if (int err = dir_.change()) return failure(err);
    // Cuts the node or pads it with zero bytes, and the next write() starts at the new size.
    node_->bytes.resize(size);
    end_ = size;
    return Result::done();
  }
  Result close() override {
    node_.reset();
    return Result::done();
  }
  bool is_open() const override { return node_ != nullptr; }
  uint64_t size() const override { return end_; }
  Result publish() override { return node_ ? Result::done() : failure(EBADF); }

 private:
  MemoryDirectory& dir_;
  std::shared_ptr<MemoryDirectory::Node> node_;
  // Where write() puts its next bytes. It starts at the node's size, so a file from open_existing
  // appends.
  uint64_t end_;
};

}  // namespace

// Puts a new node under the name. A file still open on the old node keeps that node, and node_of
// shows the change. This is not counted as a change and ignores break_with.
void MemoryDirectory::write(const std::string& name, const std::string& bytes,
                            std::time_t modified) {
  auto node = std::make_shared<Node>();
  node->bytes = bytes;
  node->modified = modified;
  entries_[name] = node;
}

void MemoryDirectory::make_directory(const std::string& name) {
  auto node = std::make_shared<Node>();
  node->directory = true;
  entries_[name] = node;
}

std::string MemoryDirectory::read(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? std::string() : it->second->bytes;
}

std::vector<std::string> MemoryDirectory::names() const {
  std::vector<std::string> names;
  for (const auto& [name, node] : entries_) names.push_back(name);
  return names;
}

const MemoryDirectory::Node* MemoryDirectory::node_of(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.get();
}

// Restarts the count. fail_changes(3, ENOSPC) fails the third change from now and every later one.
// With only_that_one set, only the third fails.
void MemoryDirectory::fail_changes(long call, int error, bool only_that_one) {
  changes_ = 0;
  fail_from_ = call;
  fail_error_ = error;
  fail_once_ = only_that_one;
}

// Every call is counted, failed ones too. With fail_from_ 3 and fail_once_, calls 1 and 2 give 0,
// call 3 gives the error, and call 4 gives 0 again.
int MemoryDirectory::change() {
  ++changes_;
  if (broken_ != 0) return broken_;
  if (fail_from_ == 0 || changes_ < fail_from_) return 0;
  if (fail_once_ && changes_ != fail_from_) return 0;
  return fail_error_;
}

// A broken directory fails every lookup before the name is checked.
std::shared_ptr<MemoryDirectory::Node> MemoryDirectory::find(const std::string& name,
                                                             Result* r) const {
  if (broken_ != 0) {
    *r = failure(broken_);
    return nullptr;
  }
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    *r = failure(ENOENT);
    return nullptr;
  }
  *r = Result::done();
  return it->second;
}

Result MemoryDirectory::usable() { return broken_ != 0 ? failure(broken_) : Result::done(); }

// A missing name, or a broken directory, leaves every field at its default.
FileStatus MemoryDirectory::status(const std::string& name) {
  FileStatus st;
  Result r;
  if (auto node = find(name, &r)) {
    st.exists = true;
    st.regular = !node->directory;
    st.writable = node->writable;
    st.size = static_cast<int64_t>(node->bytes.size());
    st.modified = node->modified;
  }
  return st;
}

bool MemoryDirectory::exists(const std::string& name) {
  Result r;
  return find(name, &r) != nullptr;
}

// The file is closed first, and the status is filled before the lookup. `links` and the buffer
// play no part here.
Result MemoryDirectory::open_input(const std::string& name, Links, InputFile* file,
                                   FileStatus* status, ReadBuffer*) {
  file->close();
  *status = this->status(name);
  Result r;
  auto node = find(name, &r);
  if (!node) return r;
  if (node->directory) return failure(EISDIR);
  file->lend(reinterpret_cast<const unsigned char*>(node->bytes.data()), node->bytes.size());
  return Result::done();
}

Result MemoryDirectory::read_file(const std::string& name, size_t limit, std::string* out) {
  out->clear();
  Result r;
  auto node = find(name, &r);
  if (!node) return r;
  if (node->directory) return failure(EISDIR);
  *out = node->bytes.substr(0, limit);
  return Result::done();
}

Result MemoryDirectory::create_new(const std::string& name, std::unique_ptr<OutputFile>* file) {
  file->reset();
  // The change is counted before the name is checked, so a create that fails with EEXIST still
  // adds to changes().
  if (int err = change()) return failure(err);
  // The directory is flat, so any name with a slash has no parent and fails with ENOENT.
  if (name.find('/') != std::string::npos) return failure(ENOENT);
  if (entries_.count(name) != 0) return failure(EEXIST);
  auto node = std::make_shared<Node>();
  entries_[name] = node;
  *file = std::make_unique<MemoryOutputFile>(*this, node);
  return Result::done();
}

// Nodes have no permissions beyond `writable`, so this is create_new.
Result MemoryDirectory::create_private(const std::string& name, std::unique_ptr<OutputFile>* file) {
  return create_new(name, file);
}

// Opening is not counted as a change. Directories and files made read-only fail with EACCES.
Result MemoryDirectory::open_existing(const std::string& name, std::unique_ptr<OutputFile>* file) {
  file->reset();
  Result r;
  auto node = find(name, &r);
  if (!node) return r;
  if (node->directory || !node->writable) return failure(EACCES);
  *file = std::make_unique<MemoryOutputFile>(*this, node);
  return Result::done();
}

// The node itself moves to the new name, so node_of(to) afterwards is what node_of(from) was.
Result MemoryDirectory::rename_no_replace(const std::string& from, const std::string& to) {
  if (int err = change()) return failure(err);
  Result r;
  auto node = find(from, &r);
  if (!node) return r;
  if (to.find('/') != std::string::npos) return failure(ENOENT);
  if (entries_.count(to) != 0) return failure(EEXIST);
  entries_.erase(from);
  entries_[to] = node;
  return Result::done();
}

// An old file under `to` stays alive only through the files still open on it. Only a directory in
// the way fails.
Result MemoryDirectory::rename_replace(const std::string& from, const std::string& to) {
  if (int err = change()) return failure(err);
  Result r;
  auto node = find(from, &r);
  if (!node) return r;
  auto target = entries_.find(to);
  if (target != entries_.end() && target->second->directory) return failure(EISDIR);
  entries_.erase(from);
  entries_[to] = node;
  return Result::done();
}

Result MemoryDirectory::remove_file(const std::string& name) {
  if (int err = change()) return failure(err);
  Result r;
  auto node = find(name, &r);
  if (!node) return r;
  if (node->directory) return failure(EISDIR);
  entries_.erase(name);
  return Result::done();
}

// Not counted as a change, so fail_changes never reaches it.
Result MemoryDirectory::set_writable(const std::string& name, bool writable) {
  Result r;
  auto node = find(name, &r);
  if (node) node->writable = writable;
  return r;
}

Result MemoryDirectory::set_modified_time(const std::string& name, std::time_t when) {
  if (int err = change()) return failure(err);
  Result r;
  auto node = find(name, &r);
  if (node) node->modified = when;
  return r;
}

// Only the write permission is copied, and it is looked up on the model first.
Result MemoryDirectory::copy_permissions(const std::string& model, const std::string& target) {
  Result r;
  auto from = find(model, &r);
  if (!from) return r;
  return set_writable(target, from->writable);
}

// A missing name, or a broken directory, gives false.
bool MemoryDirectory::has_no_write_bits(const std::string& name) {
  Result r;
  auto node = find(name, &r);
  return node && !node->writable;
}

Result MemoryDirectory::may_change_entries() {
  if (broken_ != 0) return failure(broken_);
  return entry_changes_error_ != 0 ? failure(entry_changes_error_) : Result::done();
}

// The name must be longer than the prefix. "a" matches "a.tmp" but not "a" itself. Results come in
// the map's byte order.
std::vector<std::string> MemoryDirectory::names_with_prefix(const std::string& prefix) {
  std::vector<std::string> found;
  if (broken_ != 0) return found;
  for (const auto& [name, node] : entries_)
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
      found.push_back(name);
  return found;
}

// A node is a file: its address is its identity. Writes through an open
// file leave the time as it is, as a file system whose clock ticks
// coarsely does for writes close together.
FileStamp MemoryDirectory::stamp(const std::string& name) {
  FileStamp st;
  Result r;
  if (auto node = find(name, &r)) {
    st.exists = true;
    st.volume = id_.volume;
    st.file = reinterpret_cast<uintptr_t>(node.get());
    st.size = static_cast<int64_t>(node->bytes.size());
    // Whole seconds become nanoseconds, so 5 gives 5000000000.
    st.modified_ns = static_cast<int64_t>(node->modified) * 1000000000;
  }
  return st;
}

// The checks run in order: broken, refused, already held, then busy. With hold_lock_for(2), two
// calls succeed without taking the lock and the third takes it. before_taken runs before locked_
// is set.
Result MemoryDirectory::try_lock(const std::string&, bool* taken) {
  *taken = false;
  if (broken_ != 0) return failure(broken_);
  if (lock_error_ != 0) return failure(lock_error_);
  if (locked_) return failure(EDEADLK);  // a run never takes it twice
  if (busy_tries_ > 0) {
    --busy_tries_;
    return Result::done();
  }
  if (before_taken) before_taken();
  locked_ = true;
  *taken = true;
  return Result::done();
}

}  // namespace platform::testing
