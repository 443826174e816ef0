/*
 * Finds whether a description's top-level `type:` line names a given type, and joins generated
 * files into one text with a heading line for each.
 */
#include "tools/tfgen/printed.h"

#include <string_view>

#include "tools/tfgen/text_lines.h"

namespace tfgen {

bool DescribesType(const std::string& text, const std::string& type) {
  // The last line may lack its newline; it gets one before the text is split.
  const std::string lines = text.ends_with('\n') ? text : text + "\n";
  bool found = false;
  EachLine(lines, [&](std::string_view l) {
    // Tested from the line's first column, so an indented `type:` of a nested mapping does not
    // count.
    if (!l.starts_with("type:")) return;
    l.remove_prefix(5);
    // The comment goes first, then blanks and quotes: ` "velmora_thing"  # quoted` becomes
    // `velmora_thing`. The rest must equal `type` whole, so a longer name does not match.
    l = l.substr(0, l.find('#'));
    const auto first = l.find_first_not_of(" \t\"'");
    const auto last = l.find_last_not_of(" \t\"'\r");
    found = found || (first != std::string_view::npos && l.substr(first, last - first + 1) == type);
  });
  return found;
}

std::string Printed(const std::map<std::string, std::string>& files) {
  std::string out;
  for (const auto& [name, content] : files) {
    out += "// ==> " + name + " <==\n" + content;
    // Keeps the next heading at the start of its own line.
    if (!content.ends_with('\n')) out += '\n';
  }
  return out;
}

}  // namespace tfgen
