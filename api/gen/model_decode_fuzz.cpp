// libFuzzer target over the JSON parser and the model decoders: any input
// must give a value or an error, never a crash, and a decoded record must
// encode and decode again to the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/gen/foundation.gen.h"
#include "api/gen/json.h"

namespace {

template <typename T>
void RoundTrip(std::string_view body) {
  auto decoded = gen::DecodeJSONBody<T>(body);
  if (!decoded) return;
  auto encoded = gen::EncodeJSONBody(*decoded);
  if (!encoded) return;  // e.g. an e-mail member that never parsed
  auto again = gen::DecodeJSONBody<T>(*encoded);
  if (!again || !(*again == *decoded)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  if (auto v = gen::ParseJSON(body)) {
    auto again = gen::ParseJSON(v->Dump());
    if (!again || !(*again == *v)) __builtin_trap();
  }
  RoundTrip<gen::Problem>(body);
  RoundTrip<gen::Dataplane>(body);
  RoundTrip<gen::StartupReport>(body);
  RoundTrip<gen::Version>(body);
  return 0;
}

#ifdef VELMORA_FUZZ_NO_MAIN
// Without libFuzzer the entry point runs over a few seeds as a unit test.
#include <gtest/gtest.h>

TEST(ModelDecodeFuzz, SeedsRunClean) {
  const char* seeds[] = {
      "", "{", "null", R"({"code":"x","details":{"a":[1e999,-0,1.0]},"errors":[{"field":"f"}]})",
      R"({"phases":[{"startedAt":"2024-05-01T10:00:00.1+01:00","durationMs":-1}],"state":"x"})",
      R"({"buildDate":"2024-05-01T10:00:00Z","schemaLevel":9223372036854775807})",
      R"({"components":{"":{"status":""}},"status":null})", "[[[[[[[[]]]]]]]]", "\"\\ud800\"",
  };
  for (const char* s : seeds) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s), std::string_view(s).size());
  }
}
#endif
