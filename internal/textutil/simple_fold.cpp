/*
 * Compares strings under simple case folding without building folded copies. EqualSimpleFold walks
 * both inputs side by side, each with its own index because matching code points may differ in
 * byte length, and looks each one up through SimpleFold.
 */
#include "internal/textutil/simple_fold.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "internal/textutil/unicode.h"

namespace textutil {
namespace {

struct Fold {
  char32_t from;
  char32_t to;
};

// In code point order.
constexpr Fold kFolds[] = {
#include "internal/textutil/simple_fold_table.gen.inc"
};

}  // namespace

char32_t SimpleFold(char32_t c) {
  // The binary search needs kFolds sorted by `from`; it finds the first entry not below c, which
  // may belong to another code point.
  const auto* it = std::lower_bound(std::begin(kFolds), std::end(kFolds), c,
                                    [](const Fold& f, char32_t v) { return f.from < v; });
  return it != std::end(kFolds) && it->from == c ? it->to : c;
}

bool EqualSimpleFold(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    std::size_t la = 1;
    std::size_t lb = 1;
    const char32_t ca = DecodeRune(a, i, &la);
    const char32_t cb = DecodeRune(b, j, &lb);
    const bool bad_a = ca == 0xFFFD && la == 1;
    const bool bad_b = cb == 0xFFFD && lb == 1;
    if (bad_a || bad_b) {
      if (!(bad_a && bad_b && a[i] == b[j])) return false;
    } else if (SimpleFold(ca) != SimpleFold(cb)) {
      return false;
    }
    i += la;
    j += lb;
  }
  return i == a.size() && j == b.size();
}

}  // namespace textutil
