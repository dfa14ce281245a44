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

// The registered name of the character set of names in `code_page`
// (platform::name_code_page(): "Shift_JIS" for 932, "windows-1252" for
// 1252, "UTF-8" for 65001); where names are bytes of no code page (0), the
// character set of `encoding`. Empty for a code page without one.
std::string charset_name(unsigned code_page, platform::Encoding encoding);

// True when `bytes` begin with the head of a page of the program named
// `program_name` (any letter case), up to and including its GENERATOR
// line, of any version: "<HTML>", "<HEAD>", "<TITLE>name</TITLE>" and
// "<META content="Pixolan (name) Ver.1.5.2 for Windows" name="GENERATOR">",
// each on a line of its own.
bool is_program_page(std::string_view bytes, std::string_view program_name);

// The page: a head written when the first picture is met, one IMG line per
// picture with "<BR>" lines between them, and a tail at the end. The head
// declares the character set of the names' bytes in a META line after the
// GENERATOR line; each SRC is the picture's path from the page's directory
// (picture_src()). It is
// written to a temporary file beside the page, named after the process
// ("zuveve.html.tmp1234"), and put in place by finish(), so that a page cut
// short by a full disk never replaces one; temporaries of killed runs are
// removed when a page is begun.
class HtmlPage {
 public:
  // `charset`: charset_name() of the names (none declared when empty).
  HtmlPage(std::string file_name, std::string program_name, std::string charset,
           platform::PathSyntax syntax)
      : file_name_(std::move(file_name)),
        program_name_(std::move(program_name)),
        charset_(std::move(charset)),
        syntax_(syntax) {}
  ~HtmlPage();
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // Adds one recognised picture of `dir`; on the first one creates the
  // page in that directory, which the page keeps open until it is put in
  // place. `dir_path` is the whole path of `dir` and `name_utf8` the
  // entry's name, both in UTF-8, for the SRC. An existing file of the page's name is replaced only
  // when it is a page of this program (is_program_page); any other file is left alone and the page
  // is not begun (is_exists_error).
  platform::Result add(const std::shared_ptr<platform::Directory>& dir, const std::string& dir_path,
                       const std::string& name_utf8, const FileEntry& entry);

  // Makes the page go to `dir`, whose whole path in UTF-8 is `dir_path`,
  // rather than to the first picture's directory (--recursive: the
  // directory the run started in). Before the first add().
  void place_in(std::shared_ptr<platform::Directory> dir, std::string dir_path);

  // Writes the tail and puts the page in place, if it was begun.
  platform::Result finish();

  // Removes what was written, leaving any earlier page as it was.
  void abandon();

  const std::string& file_name() const { return file_name_; }

 private:
  platform::Result begin(const std::shared_ptr<platform::Directory>& dir);

  std::string file_name_;
  std::string program_name_;
  std::string charset_;
  platform::PathSyntax syntax_;
  std::string page_dir_;                        // the whole path of the page's directory, in UTF-8
  std::shared_ptr<platform::Directory> dir_;    // where the page was begun
  std::shared_ptr<platform::Directory> place_;  // place_in(): the page's directory
  std::string temp_name_;
  std::unique_ptr<platform::OutputFile> file_;
  bool begun_ = false;
};
