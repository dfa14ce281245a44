#include "rename/counter_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "rename/reserved_names.h"
#include "rename/template_expand.h"
#include "rename/template_match.h"

namespace {

// Calls `callback(line, ended)` for each line of `content`: the line
// without its "\n", and whether it had one. The callback returns false to
// stop.
template <typename Callback>
void for_each_line(std::string_view content, Callback callback) {
  while (!content.empty()) {
    size_t end = content.find('\n');
    bool ended = end != std::string_view::npos;
    std::string_view line = content.substr(0, ended ? end : content.size());
    content.remove_prefix(ended ? end + 1 : content.size());
    if (!callback(line, ended)) return;
  }
}

std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string counter_digits(int counter) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%06d", counter);
  return buf;
}

}  // namespace

CounterLine parse_counter_line(std::string_view line) {
  CounterLine parsed;
  size_t comment = line.find("//");
  if (comment != std::string_view::npos) {
    parsed.has_comment = true;
    parsed.comment = without_cr(line.substr(comment));
    line = line.substr(0, comment);
  }
  size_t open = line.find('"');
  if (open == std::string_view::npos) return parsed;
  size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return parsed;
  parsed.has_template = true;
  parsed.name_template = line.substr(open + 1, close - open - 1);
  size_t digit = line.find_first_of("0123456789", close + 1);
  if (digit == std::string_view::npos) return parsed;
  long long value = 0;
  for (size_t i = digit; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    value = value >= INT_MAX ? INT_MAX : value * 10 + (line[i] - '0');
  parsed.counter = value >= INT_MAX ? INT_MAX : static_cast<int>(value);
  return parsed;
}

void CounterFile::load(platform::Directory& dir, const CounterSettings& settings) {
  in_place_.reset();
  dir_ = &dir;
  file_name_ = settings.file_name;
  settings_ = settings;
  save_error_reported_ = false;
  // Temporaries of rewrites by killed runs: named after their process
  // ("diziv.CNT.tmp1234"), so that a run still going keeps its own.
  if (!settings.read_only) remove_leftover_temporaries(dir, file_name_);
  read();
}

void CounterFile::refresh() {
  if (dir_ == nullptr) return;
  platform::FileStamp now = dir_->stamp(file_name_);
  // A time this close to the clock's may be shared by a later change (a
  // file system keeps times in ticks of up to two seconds).
  constexpr int64_t NS = 1000000000;
  bool too_recent = now.exists && now.modified_ns / NS >= platform::now() - 2;
  if (now == stamp_ && !too_recent) return;
  // The descriptor of in-place writes holds the file it was opened on.
  if (now.volume != stamp_.volume || now.file != stamp_.file) in_place_.reset();
  // A count this run could not save is still given out: the count never
  // goes back.
  std::string old_template = template_;
  int old_counter = counter_;
  read();
  if (template_ == old_template && counter_ < old_counter) counter_ = old_counter;
}

void CounterFile::read() {
  platform::Directory& dir = *dir_;
  const CounterSettings& settings = settings_;
  const std::optional<std::string>& name_template = settings.name_template;
  stamp_ = dir.stamp(file_name_);
  source_.clear();
  content_.clear();
  readable_ = false;
  refusal_ = platform::Result::done();
  // A link of the counter file's name counts as the file, to be refused.
  if (dir.exists(file_name_)) {
    source_ = file_name_;
  } else {
    std::string backup = file_name_ + ".old";
    if (dir.status(backup).regular) source_ = backup;
  }
  if (!source_.empty()) {
    // One byte past the limit tells a file that is too large.
    read_error_ = dir.read_file(source_, MAX_COUNTER_FILE_SIZE + 1, &content_);
    if (read_error_.ok() && content_.size() > MAX_COUNTER_FILE_SIZE)
      read_error_ = platform::Result{EFBIG, "larger than 1 MiB"};
    readable_ = read_error_.ok();
    if (platform::is_refused_error(read_error_) || read_error_.error == EFBIG)
      refusal_ = read_error_;
  }
  if (readable_) {
    for_each_line(content_, [&](std::string_view text, bool) {
      CounterLine line = parse_counter_line(text);
      if (line.has_template && line.name_template.size() > settings.max_template_length) {
        refusal_ =
            platform::Result{E2BIG, "a template longer than " +
                                        std::to_string(settings.max_template_length) + " bytes"};
        readable_ = false;
        read_error_ = refusal_;
        return false;
      }
      return true;
    });
  }

  if (!refusal_.ok()) std::string().swap(content_);
  counter_ = 0;
  bool template_from_file = !name_template.has_value();
  template_ = template_from_file ? std::string(DEFAULT_TEMPLATE) : *name_template;
  if (!readable_) return;
  for_each_line(content_, [&](std::string_view text, bool) {
    CounterLine line = parse_counter_line(text);
    if (!line.has_template) return true;
    if (template_from_file) {
      // The last template line decides; an empty template is none.
      if (line.name_template.empty()) return true;
      template_ = line.name_template;
      counter_ = line.counter;
      return true;
    }
    if (line.name_template != template_) return true;
    counter_ = line.counter;
    return false;
  });
}

TemplateMatch CounterFile::fits(std::string_view name, const TemplateChoice& choice) const {
  TemplateMatch found;
  // A later fit's capture wins.
  auto fold = [&](std::string_view templ) {
    TemplateMatch m = match_template(name, templ, choice.rule);
    if (!m.fits) return false;
    if (!found.fits) found.fitted_template = templ;
    found.fits = true;
    if (m.capture.has_base_name) found.capture = std::move(m.capture);
    return true;
  };
  if (!choice.first.empty()) fold(choice.first);
  if (!readable_) {
    fold(DEFAULT_TEMPLATE);
    return found;
  }
  std::string_view last_template;
  bool have_last = false;
  for_each_line(content_, [&](std::string_view text, bool) {
    CounterLine line = parse_counter_line(text);
    if (!line.has_template || line.name_template == "%b.%e") return true;
    if (!choice.last_only) return !fold(line.name_template);
    last_template = line.name_template;
    have_last = true;
    return true;
  });
  if (have_last) fold(last_template);
  return found;
}

int CounterFile::next() {
  if (counter_ < INT_MAX) ++counter_;
  return counter_;
}

std::string CounterFile::render() const {
  std::string out;
  std::string run_line = "\"" + template_ + "\"\t";
  if (source_.empty()) return run_line + counter_digits(counter_) + "\r\n";
  std::string_view kept_comment;
  bool have_comment = false;
  bool open_line = false;     // the last line copied had no line end
  bool open_line_cr = false;  // ... and ends in CR
  out.reserve(content_.size() + run_line.size() + 16);
  for_each_line(content_, [&](std::string_view text, bool ended) {
    CounterLine line = parse_counter_line(text);
    if (line.has_template && line.name_template == template_) {
      if (line.has_comment) {
        kept_comment = line.comment;
        have_comment = true;
      }
      return true;
    }
    out += text;
    if (ended) out += '\n';
    open_line = !ended;
    open_line_cr = !text.empty() && text.back() == '\r';
    return true;
  });
  // Text copied without a line end keeps its own line.
  if (open_line) out += open_line_cr ? "\n" : "\r\n";
  out += run_line + "\"-\"\t" + counter_digits(counter_) + "\t";
  if (have_comment) out += kept_comment;
  out += "\r\n";
  return out;
}

// Two ways to store the count, chosen by how the new bytes differ from
// the bytes the file holds (content_, which this run wrote or read last):
//
// In place, when the new content has the same length and every byte that
// differs lies within one 4 KiB page of the file (in practice: the line of
// the template is already the file's last one, in the layout a save gives
// it, and the count keeps its number of digits). The differing bytes go to
// the file in one positioned write through a descriptor kept open for the
// directory. That is safe against a kill at any moment: the file's length
// and every other byte stay as they are, and a write to a regular file is
// copied to the page cache page by page, so a signal can cut it short only
// between pages; a write within one page has happened entirely or not at
// all when the process dies. Readers that come later see the old count or
// the new one, each in a whole line.
//
// Rewritten otherwise (a line is added, moved or changes its length; the
// file came from the backup; it cannot be opened for writing in place):
// the new content goes to a temporary file that then replaces the counter
// file in one step, so a kill leaves either the old file or the new one.
//
// Either way the count is saved before the rename it numbers, so a kill
// between the two skips a number, never gives one out twice. (Power loss
// is outside this: nothing is synced.)
platform::Result CounterFile::save() {
  if (dir_ == nullptr || settings_.read_only) return platform::failure(EBADF);
  // A file that cannot be read is never replaced by one without its lines.
  if (!source_.empty() && !readable_) return read_error_;

  std::string out = render();
  if (source_ == file_name_ && out.size() == content_.size()) {
    size_t first = 0;
    while (first < out.size() && out[first] == content_[first]) ++first;
    size_t last = out.size();
    while (last > first && out[last - 1] == content_[last - 1]) --last;
    constexpr size_t PAGE = 4096;
    if (first == last || first / PAGE == (last - 1) / PAGE) {
      std::optional<platform::Result> r = write_in_place(out, first, last);
      if (r) return *r;
    }
  }
  return rewrite(std::move(out));
}

std::optional<platform::Result> CounterFile::write_in_place(const std::string& out, size_t first,
                                                            size_t last) {
  if (!in_place_) {
    // A counter file that no one may write is left as it is.
    if (dir_->has_no_write_bits(file_name_)) return platform::failure(EACCES);
    std::unique_ptr<platform::OutputFile> file;
    // Not a regular file of ours to write (a link, owned by another
    // user): the rewrite replaces it with a file of our own.
    if (!dir_->open_existing(file_name_, &file).ok() || file->size() != content_.size())
      return std::nullopt;
    in_place_ = std::move(file);
  }
  if (first < last) {
    platform::Result r =
        in_place_->write_at(first, std::string_view(out).substr(first, last - first));
    if (!r.ok()) return r;  // one page: nothing of it was written
    content_.replace(first, last - first, out, first, last - first);
    stamp_ = dir_->stamp(file_name_);
  }
  return platform::Result::done();
}

platform::Result CounterFile::rewrite(std::string out) {
  // A counter file that no one may write is left as it is.
  if (source_ == file_name_ && dir_->has_no_write_bits(file_name_))
    return platform::failure(EACCES);
  // The descriptor of an in-place write would keep the replaced file.
  in_place_.reset();

  std::unique_ptr<platform::OutputFile> file;
  std::string temp_name = temporary_name(file_name_, platform::process_id());
  // Private until its last byte is written: no one reads a count that
  // another could still change.
  platform::Result r = dir_->create_private(temp_name, &file);
  if (platform::is_exists_error(r)) {
    // Left by an earlier process of this id: no other run owns it.
    dir_->remove_file(temp_name);
    r = dir_->create_private(temp_name, &file);
  }
  if (!r.ok()) return r;
  r = file->write(out);
  // A new file gets the mode of new files; a rewrite keeps the old one's.
  if (r.ok() && source_ != file_name_) r = file->publish();
  platform::Result closed = file->close();
  if (r.ok()) r = closed;
  // The rewrite keeps the file's permissions (and, run as root, owner).
  if (r.ok() && source_ == file_name_) r = dir_->copy_permissions(file_name_, temp_name);
  if (r.ok()) r = dir_->rename_replace(temp_name, file_name_);
  if (!r.ok()) {
    dir_->remove_file(temp_name);
    return r;
  }
  // Everything the backup of a cut-short rewrite held is in the new file.
  if (source_ != file_name_) dir_->remove_file(source_);
  source_ = file_name_;
  content_ = std::move(out);
  readable_ = true;
  stamp_ = dir_->stamp(file_name_);
  return r;
}
