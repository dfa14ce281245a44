// Placeholder until the index page is built: pictures are passed over.
#include "html/html_page.h"

bool html_add_picture(HtmlPage&, const FileEntry&, RunOptions&) { return true; }
void html_close(HtmlPage&) {}
