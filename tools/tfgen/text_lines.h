// The lines of a block of generated text, as the emitters write them one by one.
#ifndef VELMORA_TOOLS_TFGEN_TEXT_LINES_H_
#define VELMORA_TOOLS_TFGEN_TEXT_LINES_H_

#include <string>
#include <string_view>

namespace tfgen {

// Calls `line` with each line of `text`, without its newline; every line of
// `text` ends in one.
template <typename Line>
void EachLine(std::string_view text, Line&& line) {
  for (; !text.empty(); text.remove_prefix(text.find('\n') + 1)) line(text.substr(0, text.find('\n')));
}

// The writer of a block of generated text: each call appends `text` and its
// newline to `out`.
inline auto LineTo(std::string& out) {
  return [&out](std::string_view text = "") {
    out += text;
    out += '\n';
  };
}

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_TEXT_LINES_H_
