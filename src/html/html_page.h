// The HTML index page written in Html mode.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "driver/file_entry.h"
#include "driver/run_options.h"

struct HtmlPage {
  std::string file_name;        // program name + ".html"
  std::FILE* file = nullptr;    // open from the first picture to the end
};

// The text with "<", ">", "&" and "\"" written as entities; every other
// byte (Shift-JIS ones included) is kept. Never cut.
std::string escape_html(std::string_view text);

// Adds one recognised picture, creating the page in the current directory
// on the first one. False when the page cannot be created (the message has
// been printed; the run ends with exit code 3).
bool html_add_picture(HtmlPage& page, const FileEntry& entry, RunOptions& options);

// Writes the tail and closes the page, if it was created.
void html_close(HtmlPage& page);
