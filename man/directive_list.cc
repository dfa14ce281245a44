// Writes the manual page: copies the page's source (version already filled
// in) and puts the list of template directives, made from the directive
// table, in place of its marker line. Run by the build:
//   directive_list PAGE_SOURCE PAGE
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/template_directives.h"

namespace {

constexpr char MARKER[] = ".\\\" The template directives: the build writes their list here.";

// One tagged paragraph per manual text; the directives shown before it that
// have none are named in its tag with it.
std::string directive_list() {
  std::string list;
  std::vector<std::string> tags;
  for (const Directive& d : DIRECTIVES) {
    if (!d.help) continue;
    tags.push_back(d.gives == Gives::CounterOfDigits ? "% N n" : std::string{'%', d.letter});
    if (d.manual.empty()) continue;
    list += ".TP\n";
    if (d.gives == Gives::CounterOfDigits) {
      list += ".BI " + tags.back() + "\n";
    } else if (tags.size() == 1) {
      list += ".B " + tags.back() + "\n";
    } else {
      list += ".BR";
      for (size_t i = 0; i < tags.size(); ++i) list += (i == 0 ? " " : " \", \" ") + tags[i];
      list += "\n";
    }
    list += std::string(d.manual) + "\n";
    tags.clear();
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: directive_list PAGE_SOURCE PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "directive_list: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream page;
  bool placed = false;
  for (std::string line; std::getline(in, line);) {
    if (line == MARKER) {
      page << directive_list();
      placed = true;
    } else {
      page << line << "\n";
    }
  }
  if (!placed) {
    std::cerr << "directive_list: no line " << MARKER << " in " << argv[1] << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << page.str();
  out.close();
  if (!out) {
    std::cerr << "directive_list: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
