#include "internal/resources/observability/values.h"

#include <map>
#include <utility>

#include "base/text.h"
#include "internal/resources/common/canonical_json.h"
#include "internal/resources/common/project_scoped_id.h"

namespace observability {

namespace types = tf::types;

types::StringValue keptDescription(const types::StringValue& held, const std::optional<std::string>& got) {
  if (got && !got->empty()) return types::StringValue::Known(*got);
  if (held.IsNull() || (types::Known(held) && held.ValueString().empty())) return held;
  return got ? types::StringValue::Known(*got) : types::StringValue::Null();
}

std::optional<gen::JSONValue> parseJSONObject(const tf::tftypes::AttributePath& path, std::string_view text,
                                              tf::diag::Diagnostics& diags) {
  if (base::TrimSpace(text).empty()) {
    diags.AddAttributeError(path, "JSON is required", "value must be a non-empty JSON object");
    return std::nullopt;
  }
  auto parsed = gen::ParseJSON(text);
  if (!parsed) {
    // The parser's text names the fault and its offset, never the input.
    diags.AddAttributeError(path, "Invalid JSON", parsed.error().Text());
    return std::nullopt;
  }
  if (!parsed->IsObject() && !parsed->IsNull()) {
    diags.AddAttributeError(path, "Invalid JSON",
                            "json: cannot unmarshal " + std::string(parsed->KindName()) + " into a JSON object");
    return std::nullopt;
  }
  return std::move(*parsed);
}

namespace {

bool TokenChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string canonicalHeaderName(std::string_view name) {
  for (char c : name) {
    if (!TokenChar(static_cast<unsigned char>(c))) return std::string(name);
  }
  std::string out(name);
  bool upper = true;
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (!upper && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    upper = c == '-';
  }
  return out;
}

void keepPriorHeaderValues(gen::JSONValue& config, std::string_view prior_text) {
  if (!config.IsObject() || prior_text.empty()) return;
  auto headers = config.AsObject().find("headers");
  if (headers == config.AsObject().end() || !headers->second.IsObject()) return;
  auto prior = gen::ParseJSON(prior_text);
  if (!prior || !prior->IsObject()) return;
  const gen::JSONValue* prior_headers = nullptr;
  for (const auto& [name, value] : prior->AsObject()) {
    if (SameTextIgnoringCase(name, "headers")) prior_headers = &value;
  }
  if (prior_headers == nullptr || prior_headers->IsNull()) return;
  if (!prior_headers->IsObject()) return;
  std::map<std::string, const gen::JSONValue*> known;
  for (const auto& [name, value] : prior_headers->AsObject()) known[canonicalHeaderName(name)] = &value;
  for (auto& [name, value] : headers->second.AsObject()) {
    if (value.kind() != gen::JSONValue::Kind::kString || value.AsString() != "REDACTED") continue;
    if (auto it = known.find(canonicalHeaderName(name)); it != known.end()) value = *it->second;
  }
}

std::string keptJSONText(const types::StringValue& held, const gen::JSONValue& answered) {
  std::string canonical = common::CanonicalJSON(answered);
  if (types::Known(held) && common::SameJSONValue(held.ValueString(), canonical)) return held.ValueString();
  return canonical;
}

namespace {

// `config` with the member names of its top-level `headers` object in their
// canonical form.
gen::JSONValue canonicalHeaderNames(gen::JSONValue config) {
  if (!config.IsObject()) return config;
  auto headers = config.AsObject().find("headers");
  if (headers == config.AsObject().end() || !headers->second.IsObject()) return config;
  gen::JSONValue::Object renamed;
  for (auto& [name, value] : headers->second.AsObject()) renamed.insert_or_assign(canonicalHeaderName(name), value);
  headers->second = gen::JSONValue::MakeObject(std::move(renamed));
  return config;
}

}  // namespace

std::string keptConfigText(const types::StringValue& held, const gen::JSONValue& answered) {
  std::string kept = keptJSONText(held, answered);
  if (!types::Known(held) || kept == held.ValueString()) return kept;
  auto configured = gen::ParseJSON(held.ValueString());
  if (configured && common::CanonicalJSON(canonicalHeaderNames(*configured)) ==
                        common::CanonicalJSON(canonicalHeaderNames(answered))) {
    return held.ValueString();
  }
  return kept;
}

void importProjectScoped(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                         std::string_view summary, std::string_view what) {
  common::ImportProjectScoped(req, resp, summary, "import id must be <projectId>/<" + std::string(what) + ">");
}

void importLogGroup(const base::Context&, const tf::resource::ImportStateRequest& req,
                    tf::resource::ImportStateResponse& resp, std::string_view) {
  importProjectScoped(req, resp, "Import log group", "logGroupId");
}

}  // namespace observability
