#include "core/version_text.h"

#include "core/version.h"

std::string version_details(std::string_view revision) {
  std::string text;
  // With an empty revision the line is left out, not printed blank.
  if (!revision.empty()) text.append("Source revision ").append(revision).append("\n");
  text.append(COPYRIGHT).append("\n");
  text.append("MIT License: free to use, copy, change and pass on; no warranty.\n");
  return text;
}
