// libFuzzer target: arbitrary bytes through DecodeMsgpack and DecodeJSON
// against a resource-like object type and against Dynamic. Neither may
// crash, and whatever they accept must survive an encode/decode round trip.
// See CMakeLists.txt for how to build and run it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "framework/tftypes/json.h"
#include "framework/tftypes/msgpack.h"
#include "framework/tftypes/testing_types.h"

namespace {

using namespace tf::tftypes;

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "fuzz_decode: %s\n", what);
  std::abort();
}

void Msgpack(std::string_view bytes, const Type& type) {
  auto v = DecodeMsgpack(bytes, type);
  if (!v) return;
  std::string again = EncodeMsgpack(*v, type);
  auto back = DecodeMsgpack(again, type);
  if (!back) Die(("re-decoding msgpack failed: " + back.error().Text()).c_str());
  if (!(*back == *v)) Die("msgpack round trip changed the value");
  if (EncodeMsgpack(*back, type) != again) Die("msgpack encoding is not stable");
}

void Json(std::string_view text, const Type& type) {
  auto v = DecodeJSON(text, type, {.ignore_unknown_attributes = true, .missing_as_null = true});
  if (!v) return;
  auto again = EncodeJSON(*v, type);
  if (!again) Die(("encoding decoded JSON failed: " + again.error().Text()).c_str());
  auto back = DecodeJSON(*again, type);
  if (!back) Die(("re-decoding JSON failed: " + back.error().Text()).c_str());
  if (!(*back == *v)) Die("JSON round trip changed the value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const Type resource = testing::SampleResourceType();
  static const Type dynamic = Type::Dynamic();
  Msgpack(bytes, resource);
  Msgpack(bytes, dynamic);
  Json(bytes, resource);
  Json(bytes, dynamic);
  return 0;
}
