#include "core/messages.h"

namespace messages {

Report not_a_picture(std::string_view name) {
  return std::move(Report().bytes(name).text(NOT_A_PICTURE));
}

Report cannot_create(std::string_view name) {
  return std::move(Report().bytes(name).text(CANNOT_CREATE));
}

Report name_exists(std::string_view name) {
  return std::move(Report().text(NAME_EXISTS_BEFORE).bytes(name).text(NAME_EXISTS_AFTER));
}

Report error_number(int error, std::string_view text) {
  return std::move(Report().textf("errno: %d ", error).text(text).text("\n"));
}

Report name_error(std::string_view name, std::string_view text) {
  return std::move(Report().bytes(name).text(": ").text(text).text("\n"));
}

Report reserved_name(std::string_view picture, std::string_view new_name) {
  return std::move(Report()
                       .bytes(picture)
                       .text(": not renamed to ")
                       .bytes(new_name)
                       .text(", a name the program keeps for its own files\n"));
}

Report dry_rename(std::string_view old_name, std::string_view new_name, bool damaged) {
  Report line;
  line.text("[").bytes(old_name).text("]->[").bytes(new_name).text("]");
  if (damaged) line.text(" it is damaged and gets \".bad\"");
  return std::move(line.text("\n"));
}

Report dry_left_alone(std::string_view name, std::string_view why) {
  return std::move(Report().text("[").bytes(name).text("] ").text(why).text("\n"));
}

Report dry_new_name(std::string_view name, std::string_view new_name, std::string_view why) {
  return std::move(Report()
                       .text("[")
                       .bytes(name)
                       .text("] the new name [")
                       .bytes(new_name)
                       .text("] ")
                       .text(why)
                       .text("\n"));
}

Report dry_fits(std::string_view name, std::string_view name_template) {
  return std::move(Report()
                       .text("[")
                       .bytes(name)
                       .text("] its name fits the template [")
                       .bytes(name_template)
                       .text("]\n"));
}

Report dry_unwritable(std::string_view directory) {
  return std::move(Report().text("[").bytes(directory).text(
      "] the folder cannot be written; a real run would rename nothing there\n"));
}

Report dry_page(std::string_view page, long long count) {
  return std::move(Report().bytes(page).textf(
      " not written (a dry run); pictures it would list: %lld\n", count));
}

}  // namespace messages
