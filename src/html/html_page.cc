// The index page: a head written when the first picture is met, one IMG
// line per picture with "<BR>" lines between them, and a tail at the end.
// Line ends are bare line feeds; names are written in the bytes the file
// system gave.
#include "html/html_page.h"

#include <cstring>

#include "core/version.h"
#include "driver/console.h"
#include "driver/messages.h"

namespace {

const char PAGE_HEAD[] =
    "<HTML>\n<HEAD>\n<TITLE>%s</TITLE>\n"
    "<META content=\"Pixolan (%s) Ver.%s for Windows\" name=\"GENERATOR\">\n"
    "<HEAD>\n<BODY BGCOLOR=\"#CFFFCF\">\n";

// An existing file of the page's name is replaced only when it is a page of
// an earlier run, never a picture or a page the user wrote.
bool may_replace(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return true;  // absent (or unreadable: creating will tell)
  const char own[] = "<HTML>\n<HEAD>\n<TITLE>";
  char head[sizeof own - 1];
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n == sizeof head && std::memcmp(head, own, sizeof head) == 0;
}

}  // namespace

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

bool html_add_picture(HtmlPage& page, const FileEntry& entry, RunOptions& options) {
  if (page.file == nullptr) {
    // Created in the directory that is current now: the first picture's.
    if (may_replace(page.file_name)) page.file = std::fopen(page.file_name.c_str(), "wb");
    if (page.file == nullptr) {
      error_printf(messages::CANNOT_CREATE, page.file_name.c_str());
      return false;
    }
    const char* program = options.program_name.c_str();
    std::fprintf(page.file, PAGE_HEAD, program, program, VERSION);
  } else {
    std::fputs("<BR>\n", page.file);
  }

  // Every name that goes into the markup is escaped, so that no file name
  // can end an attribute or open a tag; the browser reads the entities back
  // as the name's own bytes.
  std::string src = escape_html(entry.name);
  std::string base = escape_html(entry.base_name);
  std::string extension = escape_html(entry.extension);
  std::fprintf(page.file,
               "<IMG SRC=\"%s\" ALT=\"%s.%s\" WIDTH=\"%d\" HIGHT=\"%d\" ALIGN=\"top\" "
               "ALIGN=\"left\" VSPACE=\"0\" HSPACE=\"5\" BORDER=\"1\">%s.%s<BR CLEAR=\"all\">\n",
               src.c_str(), base.c_str(), extension.c_str(), static_cast<int>(entry.width),
               static_cast<int>(entry.height), base.c_str(), extension.c_str());
  ++options.counter;
  return true;
}

void html_close(HtmlPage& page) {
  if (page.file == nullptr) return;
  std::fputs("</BODY>\n</HTML>\n", page.file);
  std::fclose(page.file);
  page.file = nullptr;
}
