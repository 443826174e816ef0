// The names of a pair list whose instantiations of the pair suite
// (pairs_suite.h) are spread over several units: every part instantiates
// under the list's one prefix, and each part after the first is numbered on
// from the parts before it, so that a pair is "<Prefix>/GeneratedPair/<N>"
// with N its place in the whole list, whichever unit instantiates it.
//
// INSTANTIATE_TYPED_TEST_SUITE_P names the variable it defines after the
// prefix alone, and a target's units compile in batches: each part after the
// first therefore instantiates inside a namespace of its own.
#ifndef VELMORA_CODEGEN_PAIRS_NUMBERING_H_
#define VELMORA_CODEGEN_PAIRS_NUMBERING_H_

#include <string>

namespace codegen_pairs {

// The name generator of a part whose first pair is number kFirst of the
// whole list: INSTANTIATE_TYPED_TEST_SUITE_P(Prefix, GeneratedPair, Part,
// NumberedFrom<kFirst>).
template <int kFirst>
struct NumberedFrom {
  template <typename>
  static std::string GetName(int i) {
    return std::to_string(kFirst + i);
  }
};

}  // namespace codegen_pairs

#endif  // VELMORA_CODEGEN_PAIRS_NUMBERING_H_
