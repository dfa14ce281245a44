// Line ends are bare line feeds; names are written in the bytes the file
// system gave.
#include "html/html_page.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/version.h"
#include "html/picture_src.h"
#include "rename/reserved_names.h"

namespace {

// The second <HEAD> in place of </HEAD> is deliberate: pages of earlier
// runs carry it. is_program_page() knows a page by its head up to the
// GENERATOR line.
const char PAGE_HEAD_1[] = "<HTML>\n<HEAD>\n<TITLE>";
const char PAGE_HEAD_2[] = "</TITLE>\n<META content=\"Pixolan (";
const char PAGE_HEAD_3[] = ") Ver.";
const char PAGE_GENERATOR[] = " for Windows\" name=\"GENERATOR\">\n";
const char PAGE_CHARSET_1[] = "<META http-equiv=\"Content-Type\" content=\"text/html; charset=";
const char PAGE_CHARSET_2[] = "\">\n";
const char PAGE_HEAD_4[] = "<HEAD>\n<BODY BGCOLOR=\"#CFFFCF\">\n";

unsigned char fold(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

// Reads `expected` at the front of `*bytes`; letter case is ignored when
// `any_case`.
bool take(std::string_view* bytes, std::string_view expected, bool any_case = false) {
  if (bytes->size() < expected.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    char a = (*bytes)[i], b = expected[i];
    if (any_case ? fold(a) != fold(b) : a != b) return false;
  }
  bytes->remove_prefix(expected.size());
  return true;
}

// Reads a version number: a digit, then digits, letters, "." and "-".
bool take_version(std::string_view* bytes) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  if (bytes->empty() || !is_digit(bytes->front())) return false;
  size_t n = 1;
  while (n < bytes->size()) {
    char c = (*bytes)[n];
    if (!is_digit(c) && !(fold(c) >= 'a' && fold(c) <= 'z') && c != '.' && c != '-') break;
    ++n;
  }
  bytes->remove_prefix(n);
  return true;
}

// An existing file of the page's name is replaced only when it is a page
// of this program, never a picture or a page the user wrote.
bool may_replace(platform::Directory& dir, const std::string& name, std::string_view program_name) {
  std::string bytes;
  // Known by its head: however large the file, no more of it is read.
  if (!dir.read_file(name, 4096, &bytes).ok()) return false;
  return is_program_page(bytes, program_name);
}

}  // namespace

bool is_program_page(std::string_view bytes, std::string_view program_name) {
  return take(&bytes, PAGE_HEAD_1) && take(&bytes, program_name, true) &&
         take(&bytes, PAGE_HEAD_2) && take(&bytes, program_name, true) &&
         take(&bytes, PAGE_HEAD_3) && take_version(&bytes) && take(&bytes, PAGE_GENERATOR);
}

std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string charset_name(unsigned code_page, platform::Encoding encoding) {
  if (code_page == 0) return encoding == platform::Encoding::Utf8 ? "UTF-8" : "Shift_JIS";
  switch (code_page) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 874: return "windows-874";
    case 65001: return "UTF-8";
    default:
      if (code_page >= 1250 && code_page <= 1258) return "windows-" + std::to_string(code_page);
      return "";
  }
}

HtmlPage::~HtmlPage() { abandon(); }

void HtmlPage::place_in(std::shared_ptr<platform::Directory> dir, std::string dir_path) {
  place_ = std::move(dir);
  page_dir_ = std::move(dir_path);
}

platform::Result HtmlPage::begin(const std::shared_ptr<platform::Directory>& dir) {
  // Created in the first picture's directory and put in place there at
  // the end.
  if (dir->exists(file_name_) && !may_replace(*dir, file_name_, program_name_))
    return platform::failure(EEXIST);

  // The temporary is named after the process, like the counter file's, so
  // that a later run can tell a leftover of a killed run and remove it.
  remove_leftover_temporaries(*dir, file_name_);
  temp_name_ = temporary_name(file_name_, platform::process_id());
  platform::Result r = dir->create_private(temp_name_, &file_);
  if (!r.ok()) {
    temp_name_.clear();
    return r;
  }
  dir_ = dir;
  begun_ = true;
  std::string head = PAGE_HEAD_1;
  head.append(program_name_).append(PAGE_HEAD_2).append(program_name_).append(PAGE_HEAD_3);
  head.append(VERSION).append(PAGE_GENERATOR);
  if (!charset_.empty()) head.append(PAGE_CHARSET_1).append(charset_).append(PAGE_CHARSET_2);
  head.append(PAGE_HEAD_4);
  return file_->write(head);
}

platform::Result HtmlPage::add(const std::shared_ptr<platform::Directory>& dir,
                               const std::string& dir_path, const std::string& name_utf8,
                               const FileEntry& entry) {
  platform::Result r;
  if (!begun_ && place_) {
    r = begin(place_);
  } else if (!begun_) {
    r = begin(dir);
    page_dir_ = dir_path;
  } else {
    r = file_->write("<BR>\n");
  }
  if (!r.ok()) return r;

  // Every name that goes into the markup is escaped, so that no file name
  // can end an attribute or open a tag; the browser reads the entities back
  // as the name's own bytes. SRC is the picture's path from the page, its
  // parts URL references, so that "#", "?", "%" and ":" stay part of a name
  // and every byte reaches the browser as the file system has it. HIGHT is
  // deliberate: pages have always said so.
  std::string base = escape_html(entry.base_name);
  std::string extension = escape_html(entry.extension);
  std::string src = picture_src(page_dir_, dir_path, name_utf8, syntax_);
  std::string line =
      "<IMG SRC=\"" + escape_html(src) + "\" ALT=\"" + base + "." + extension + "\" WIDTH=\"";
  char sizes[64];
  std::snprintf(sizes, sizeof sizes, "%u\" HIGHT=\"%u\"", entry.width, entry.height);
  line += sizes;
  line += " ALIGN=\"top\" ALIGN=\"left\" VSPACE=\"0\" HSPACE=\"5\" BORDER=\"1\">" + base + "." +
          extension + "<BR CLEAR=\"all\">\n";
  return file_->write(line);
}

platform::Result HtmlPage::finish() {
  if (!begun_) return platform::Result::done();
  platform::Result r = file_->write("</BODY>\n</HTML>\n");
  // Private while it was written; the page gets the mode of new files.
  if (r.ok()) r = file_->publish();
  platform::Result closed = file_->close();
  if (r.ok()) r = closed;
  if (r.ok()) r = dir_->rename_replace(temp_name_, file_name_);
  if (!r.ok()) {
    abandon();
    return r;
  }
  begun_ = false;
  temp_name_.clear();
  dir_.reset();
  return r;
}

void HtmlPage::abandon() {
  if (!begun_) return;
  file_->close();
  if (!temp_name_.empty()) dir_->remove_file(temp_name_);
  temp_name_.clear();
  dir_.reset();
  begun_ = false;
}
