// The HTML index page written in Html mode.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/file_entry.h"
#include "platform/platform.h"

// The text with "<", ">", "&" and "\"" written as entities; every other
// byte (Shift-JIS ones included) is kept. Never cut.
std::string escape_html(std::string_view text);

// A file name as a relative URL reference: "%", "#", "?" and ":" (which a
// browser would read as URL syntax, ":" as the end of a scheme) written as
// %25, %23, %3F and %3A; every other byte kept.
std::string url_reference(std::string_view name);

// A picture's reference from a page in the run's start directory, given
// its path from there: a relative path as url_reference() writes it; an
// absolute one ("/x"; under the Windows rule also "C:/x", "C:x" and
// "\\\\server\\x"), which has no path from the page's directory, as a
// "file:" URL.
std::string path_reference(std::string_view path, platform::PathSyntax syntax);

// True when `bytes` begin with the head of a page of the program named
// `program_name` (any letter case), up to and including its GENERATOR
// line, of any version: "<HTML>", "<HEAD>", "<TITLE>name</TITLE>" and
// "<META content="Pixolan (name) Ver.1.5.2 for Windows" name="GENERATOR">",
// each on a line of its own.
bool is_program_page(std::string_view bytes, std::string_view program_name);

// The page: a head written when the first picture is met, one IMG line per
// picture with "<BR>" lines between them, and a tail at the end. It is
// written to a temporary file beside the page, named after the process
// ("zuveve.html.tmp1234"), and put in place by finish(), so that a page cut
// short by a full disk never replaces one; temporaries of killed runs are
// removed when a page is begun.
class HtmlPage {
 public:
  HtmlPage(std::string file_name, std::string program_name)
      : file_name_(std::move(file_name)), program_name_(std::move(program_name)) {}
  ~HtmlPage();
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // Adds one recognised picture of `dir`; on the first one creates the
  // page in that directory, which the page keeps open until it is put in
  // place. An existing file of the page's name is replaced only when it is
  // a page of this program (is_program_page); any other file is left alone
  // and the page is not begun (is_exists_error).
  // `reference` is the picture's SRC (path_reference()); empty: its name.
  platform::Result add(const std::shared_ptr<platform::Directory>& dir, const FileEntry& entry,
                       std::string_view reference = {});

  // Writes the tail and puts the page in place, if it was begun.
  platform::Result finish();

  // Removes what was written, leaving any earlier page as it was.
  void abandon();

  const std::string& file_name() const { return file_name_; }

 private:
  platform::Result begin(const std::shared_ptr<platform::Directory>& dir);

  std::string file_name_;
  std::string program_name_;
  std::shared_ptr<platform::Directory> dir_;  // where the page was begun
  std::string temp_name_;
  std::unique_ptr<platform::OutputFile> file_;
  bool begun_ = false;
};
