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

}  // namespace messages
