// Where a codec is in the value, kept cheaply while it descends (views, no
// copies) and spelled out only when it reports an error. Internal to the
// tftypes codecs.
#ifndef VELMORA_FRAMEWORK_TFTYPES_CODEC_PATH_H_
#define VELMORA_FRAMEWORK_TFTYPES_CODEC_PATH_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tftypes/path.h"

namespace tf::tftypes::internal {

class CodecPath {
 public:
  // The views must outlive the step (attribute names of the type being
  // decoded, or keys inside the input).
  void PushAttribute(std::string_view name) { steps_.push_back({Kind::kAttribute, name, 0}); }
  void PushKey(std::string_view key) { steps_.push_back({Kind::kKey, key, 0}); }
  void PushIndex(int64_t index) { steps_.push_back({Kind::kIndex, {}, index}); }
  void Pop() { steps_.pop_back(); }

  bool IsEmpty() const { return steps_.empty(); }

  AttributePath ToAttributePath() const {
    AttributePath p;
    for (const auto& s : steps_) {
      switch (s.kind) {
        case Kind::kAttribute: p.Push(AttributeName{std::string(s.text)}); break;
        case Kind::kKey: p.Push(ElementKeyString{std::string(s.text)}); break;
        case Kind::kIndex: p.Push(ElementKeyInt{s.index}); break;
      }
    }
    return p;
  }

  // "text" prefixed with "path: " unless at the root.
  std::string Prefix(std::string text) const {
    if (steps_.empty()) return text;
    return ToAttributePath().String() + ": " + text;
  }

 private:
  enum class Kind : unsigned char { kAttribute, kKey, kIndex };
  struct Step {
    Kind kind;
    std::string_view text;
    int64_t index;
  };
  std::vector<Step> steps_;
};

}  // namespace tf::tftypes::internal

#endif  // VELMORA_FRAMEWORK_TFTYPES_CODEC_PATH_H_
