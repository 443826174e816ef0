#include <map>

#include <fmt/format.h>

#include "base/text.h"
#include "internal/textutil/unicode.h"
#include "framework/validator/typed.h"
#include "internal/validators/validators.h"

namespace validators {
namespace {

constexpr const char* kTagsDescription =
    "Validates the resource's tags map against SPEC-006 D-API-19 (key/value byte limits, UTF-8, reserved prefixes).";

std::string truncate(std::string_view s, std::size_t n) {
  if (s.size() <= n) return std::string(s);
  return std::string(s.substr(0, n)) + "...";
}

class tagsValidator final : public tf::validator::MapValidator {
 public:
  std::string Description() const override { return kTagsDescription; }

  void ValidateMap(const base::Context&, const tf::validator::Request& req, const tf::types::MapValue& map,
                   tf::validator::Response& resp) const override {
    if (map.IsNull() || map.IsUnknown()) return;
    struct Entry {
      std::string value;
      bool unknown = false;
    };
    std::map<std::string, Entry> entries;
    for (const auto& [key, element] : map.Elements()) {
      const auto* value = element.As<tf::types::StringValue>();
      if (value == nullptr) {
        resp.diagnostics.AddAttributeError(req.path, "Invalid tag value",
                                           fmt::format("tag {}: want a string", base::Quote(key)));
        continue;
      }
      entries[key] = value->IsUnknown() ? Entry{"", true} : Entry{value->ValueString(), false};
    }
    if (entries.size() > kMaxTags) {
      resp.diagnostics.AddAttributeError(
          req.path, "Too many tags",
          fmt::format("Tags map contains {} entries; the server enforces a maximum of {} per resource.",
                      entries.size(), kMaxTags));
      return;
    }
    for (const auto& [key, entry] : entries) {
      if (auto msg = validateTagKey(key)) {
        resp.diagnostics.AddAttributeError(req.path, "Invalid tag key", *msg);
      } else if (auto vmsg = entry.unknown ? std::nullopt : validateTagValue(key, entry.value)) {
        resp.diagnostics.AddAttributeError(req.path, "Invalid tag value", *vmsg);
      } else if (isReservedTagPrefix(key)) {
        std::string prefixes;
        for (std::size_t i = 0; i < kReservedTagPrefixes.size(); ++i) {
          if (i > 0) prefixes += ", ";
          prefixes += kReservedTagPrefixes[i];
        }
        resp.diagnostics.AddAttributeError(
            req.path, "Reserved tag namespace",
            fmt::format("Tag key {} is under a Velmora-reserved prefix (one of {}). The server rejects this with "
                        "RESERVED_NAMESPACE per SPEC-006 D-API-19.",
                        base::Quote(key), prefixes));
      }
    }
  }
};

}  // namespace

std::optional<std::string> validateTagKey(std::string_view key) {
  if (!textutil::IsValidUTF8(key)) return "Tag key is not valid UTF-8.";
  if (key.empty()) return "Tag key is empty.";
  if (key.size() > kMaxTagKeyBytes) {
    return fmt::format("Tag key {} exceeds {} bytes (got {}).", base::Quote(truncate(key, 64)), kMaxTagKeyBytes,
                       key.size());
  }
  if (textutil::HasEdgeSpace(key)) {
    return fmt::format("Tag key {} has leading or trailing whitespace.", base::Quote(key));
  }
  return std::nullopt;
}

std::optional<std::string> validateTagValue(std::string_view key, std::string_view value) {
  if (!textutil::IsValidUTF8(value)) return fmt::format("Tag {} value is not valid UTF-8.", base::Quote(key));
  if (value.size() > kMaxTagValueBytes) {
    return fmt::format("Tag {} value exceeds {} bytes (got {}).", base::Quote(key), kMaxTagValueBytes,
                       value.size());
  }
  return std::nullopt;
}

bool isReservedTagPrefix(std::string_view key) {
  for (std::string_view prefix : kReservedTagPrefixes) {
    if (key.starts_with(prefix)) return true;
  }
  return false;
}

tf::validator::ValidatorPtr TagMap() { return std::make_shared<tagsValidator>(); }

}  // namespace validators
