/*
 * Carries JSON between text attributes and the API's parsed values. On the way out, planned text
 * is parsed and either moved into the request or reported at its attribute. On the way back, the
 * held text is kept as long as it means the same as the answer, and replaced by the answer's
 * canonical text otherwise, so that spacing or member order alone does not show as a change. The
 * header variants also overlook the case of header names and put back redacted values; the member
 * variants compare only the members that were configured.
 */
#include "internal/resources/common/json_text.h"

#include <map>
#include <utility>

#include "base/text.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/canonical_json.h"
#include "internal/velmoraclient/idempotency.h"

namespace common {

namespace types = tf::types;

std::optional<gen::JSONValue> ParseJSONObject(const tf::tftypes::AttributePath& path, std::string_view text,
                                              tf::diag::Diagnostics& diags) {
  // Blank text gets a message of its own here, before the parser could report it as a syntax
  // error.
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
  // JSON null is no object either: sent, it would be a body of nothing.
  if (!parsed->IsObject()) {
    diags.AddAttributeError(path, "Invalid JSON",
                            "json: cannot unmarshal " + std::string(parsed->KindName()) + " into a JSON object");
    return std::nullopt;
  }
  return std::move(*parsed);
}

namespace {

// The characters HTTP allows in a header name. The unsigned type keeps bytes above 127 from
// turning negative; they match nothing and are refused.
bool TokenChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// `config` with the member names of its top-level `member` object in their
// canonical form.
gen::JSONValue CanonicalHeaderNames(gen::JSONValue config, std::string_view member) {
  // `config` is a copy, so the caller's value keeps its own spelling. Without an object under
  // `member` there is nothing to rename.
  if (!config.IsObject()) return config;
  auto headers = config.AsObject().find(std::string(member));
  if (headers == config.AsObject().end() || !headers->second.IsObject()) return config;
  gen::JSONValue::Object renamed;
  // Names that differ only in case fall together here, and the one visited last gives the value.
  for (auto& [name, value] : headers->second.AsObject()) renamed.insert_or_assign(CanonicalHeaderName(name), value);
  headers->second = gen::JSONValue::MakeObject(std::move(renamed));
  return config;
}

}  // namespace

std::string CanonicalHeaderName(std::string_view name) {
  // A name with a character outside the token set, such as a space, is returned as it stands and
  // so matches only its exact spelling.
  for (char c : name) {
    if (!TokenChar(static_cast<unsigned char>(c))) return std::string(name);
  }
  std::string out(name);
  // True at the start and after each "-": "x-api-KEY" becomes "X-Api-Key".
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

// Replaces each header value "REDACTED" in `config` by the one `prior_text` holds under the same
// name. For example, "x-key": "REDACTED" takes "abc" from a prior "X-Key": "abc". Prior text that
// is empty, does not parse or has no such object leaves `config` unchanged.
void KeepPriorHeaderValues(gen::JSONValue& config, std::string_view prior_text, std::string_view member) {
  if (!config.IsObject() || prior_text.empty()) return;
  auto headers = config.AsObject().find(std::string(member));
  if (headers == config.AsObject().end() || !headers->second.IsObject()) return;
  auto prior = gen::ParseJSON(prior_text);
  if (!prior || !prior->IsObject()) return;
  const gen::JSONValue* prior_headers = nullptr;
  // The prior text may spell the member in another case, so it is searched for rather than looked
  // up. If several spellings occur, the last one visited counts.
  for (const auto& [name, value] : prior->AsObject()) {
    if (SameTextIgnoringCase(name, member)) prior_headers = &value;
  }
  if (prior_headers == nullptr || !prior_headers->IsObject()) return;
  // Points into `prior`, which must stay unchanged until the loop below has copied the values.
  std::map<std::string, const gen::JSONValue*> known;
  for (const auto& [name, value] : prior_headers->AsObject()) known[CanonicalHeaderName(name)] = &value;
  for (auto& [name, value] : headers->second.AsObject()) {
    if (value.kind() != gen::JSONValue::Kind::kString || value.AsString() != "REDACTED") continue;
    // A header the prior text does not know keeps "REDACTED", which then shows as a difference.
    if (auto it = known.find(CanonicalHeaderName(name)); it != known.end()) value = *it->second;
  }
}

// A held `{ "a": 1 }` survives an answer of {"a":1} with its spacing. A null or unknown one always
// gives way to the canonical text.
std::string KeptJSONText(const types::StringValue& held, const gen::JSONValue& answered) {
  std::string canonical = CanonicalJSON(answered);
  if (types::Known(held) && SameJSONValue(held.ValueString(), canonical)) return held.ValueString();
  return canonical;
}

std::string KeptJSONTextWithHeaders(const types::StringValue& held, const gen::JSONValue& answered,
                                    std::string_view member) {
  std::string kept = KeptJSONText(held, answered);
  // The second comparison is needed only for known text that the plain one found different.
  if (!types::Known(held) || kept == held.ValueString()) return kept;
  auto configured = gen::ParseJSON(held.ValueString());
  // Both sides are renamed for the comparison only; what is returned is the held text or the
  // answer's own canonical text, never the renamed form.
  if (configured && CanonicalJSON(CanonicalHeaderNames(*configured, member)) ==
                        CanonicalJSON(CanonicalHeaderNames(answered, member))) {
    return held.ValueString();
  }
  return kept;
}

types::StringValue ReadJSONText(const types::StringValue& held, const gen::JSONValue& got) {
  return types::StringValue::Known(KeptJSONText(held, got));
}

types::StringValue ReadJSONText(const types::StringValue& held, const gen::JSONValue& got, std::string_view headers) {
  gen::JSONValue answered = got;
  // Must come before the comparison: a value still redacted would differ from the held one, and
  // the held text would be lost.
  KeepPriorHeaderValues(answered, velmoraclient::StringOrEmpty(held), headers);
  return types::StringValue::Known(KeptJSONTextWithHeaders(held, answered, headers));
}

// `out` is written only on success, so the caller has to look at the result before it sends the
// request.
bool SendJSONObject(const tf::tftypes::AttributePath& path, const types::StringValue& plan, gen::JSONValue& out,
                    tf::diag::Diagnostics& diags) {
  auto parsed = ParseJSONObject(path, velmoraclient::StringOrEmpty(plan), diags);
  if (!parsed) return false;
  out = std::move(*parsed);
  return true;
}

bool SendJSONObject(const tf::tftypes::AttributePath& path, const types::StringValue& plan,
                    std::optional<gen::JSONValue>& out, tf::diag::Diagnostics& diags) {
  auto parsed = ParseJSONObject(path, velmoraclient::StringOrEmpty(plan), diags);
  if (!parsed) return false;
  out = std::move(*parsed);
  return true;
}

// Looks only at the members of `configured`: {"a":1} agrees with an answer of {"a":1,"b":2}, but
// not with {"a":2}. A configured JSON null asks for nothing and agrees with any object.
bool JSONMembersAgree(std::string_view configured, const gen::JSONValue::Object& api) {
  auto doc = gen::ParseJSON(configured);
  if (!doc) return false;
  if (doc->IsNull()) return true;
  if (!doc->IsObject()) return false;
  static const gen::JSONValue kNull;
  for (const auto& [key, value] : doc->AsObject()) {
    auto it = api.find(key);
    // A member the API leaves out counts as null, so a configured {"a":null} agrees with an answer
    // without "a".
    const gen::JSONValue& theirs = it == api.end() ? kNull : it->second;
    if (!SameJSONValueAtDoublePrecision(value, theirs)) return false;
  }
  return true;
}

types::StringValue ReadJSONMembers(const types::StringValue& held, const std::optional<gen::JSONValue>& answer) {
  // An absent answer is compared as JSON null, so a held text "null" is kept rather than turned
  // into a null attribute.
  const gen::JSONValue got = answer.value_or(gen::JSONValue());
  if (types::Known(held)) {
    auto mine = gen::ParseJSON(held.ValueString());
    if (mine) {
      // Two objects, or a held null against an object, are compared member by member; other pairs,
      // such as two arrays, must match as a whole. Held text that does not parse falls through to
      // the answer.
      if (got.IsObject() && (mine->IsObject() || mine->IsNull())) {
        if (JSONMembersAgree(held.ValueString(), got.AsObject())) return held;
      } else if (SameJSONValueAtDoublePrecision(*mine, got)) {
        return held;
      }
    }
  }
  if (!answer || answer->IsNull()) return types::StringValue::Null();
  return types::StringValue::Known(CanonicalJSON(*answer));
}

types::StringValue ReadJSONMembers(const types::StringValue& held, const gen::Map<gen::JSONValue>& answer) {
  types::StringValue kept = ReadJSONMembers(
      held, answer.IsNull() ? std::nullopt
                            : std::optional<gen::JSONValue>(gen::JSONValue::MakeObject(
                                  gen::JSONValue::Object(answer.begin(), answer.end()))));
  // Here a missing map is the text "null", so this overload never gives a null attribute.
  return kept.IsNull() ? types::StringValue::Known("null") : kept;
}

void SendJSONMembers(std::string_view name, const types::StringValue& plan, std::optional<gen::JSONValue>& out,
                     tf::diag::Diagnostics& diags) {
  if (!types::Known(plan)) return;
  auto doc = gen::ParseJSON(plan.ValueString());
  if (!doc) {
    diags.AddAttributeError(Attr(std::string(name)), "Invalid JSON", doc.error().Text());
    return;
  }
  // The text "null" leaves `out` as it was, like an unset plan. Any other kind of JSON is passed
  // on, arrays and scalars included.
  if (!doc->IsNull()) out = std::move(*doc);
}

void SendJSONMembers(std::string_view name, const types::StringValue& plan, gen::Map<gen::JSONValue>& out,
                     tf::diag::Diagnostics& diags) {
  auto doc = gen::ParseJSON(velmoraclient::StringOrEmpty(plan));
  // Stricter than the overload above: only an object or null passes. The detail names the kind
  // when the text parsed, and gives the parser's own words when it did not.
  if (!doc || !(doc->IsObject() || doc->IsNull())) {
    diags.AddAttributeError(Attr(std::string(name)), "Invalid JSON",
                            doc ? std::string(name) + " must be a JSON object, not " + std::string(doc->KindName())
                                : doc.error().Text());
    return;
  }
  // JSON null passes the check but sets nothing, so `out` keeps what the caller put there.
  if (doc->IsObject()) out = gen::Map<gen::JSONValue>(gen::Map<gen::JSONValue>::Base(doc->AsObject()));
}

}  // namespace common
