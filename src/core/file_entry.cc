/*
 * Splits a name at its last dot, so "a.b.c" gives "a.b" and "c".
 */
#include "core/file_entry.h"

void split_name(const std::string& name, std::string* base, std::string* extension) {
  size_t dot = name.rfind('.');
  // No dot: whole name is the base.
  if (dot == std::string::npos) {
    *base = name;
    extension->clear();
  } else {
    *base = name.substr(0, dot);
    *extension = name.substr(dot + 1);
  }
}
