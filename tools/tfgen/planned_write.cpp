/*
 * Reads `settle` and `refuse` of a write into the resource's ApiWrite, then turns what was read
 * into lines of the generated Write. ReadPlannedWrite has to run first: it leaves its result in
 * `settle_planned` and the `refuse_` fields, and the two line functions decide by those alone
 * whether they give lines at all. The readers return the error's text, and nullopt both when their
 * key is absent and when it fits.
 */
#include "tools/tfgen/forms.h"

#include <charconv>
#include <cstdint>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

std::optional<std::string> ReadSettle(const YAML::Node& w, Resource& r) {
  const YAML::Node settle = w["settle"];
  if (!settle) return std::nullopt;
  Api& api = *r.api;
  if (!settle.IsScalar() || settle.Scalar() != "planned") return "write: settle: is planned";
  // PlannedSettleLines checks the call's `answer` and may put the call's name into the response
  // type, so there has to be a call.
  if (api.write->call.empty()) return "write: settle: keeps the plan after the write's call: name it";
  // The settled lines end in `return true;` without copying the answer, which leaves a SyncWritten
  // hook nothing to do; the two are refused together.
  if (Hooked(api, "SyncWritten")) {
    return "write: settle: planned copies no answer: no SyncWritten hook or kept_while_as_many";
  }
  api.write->settle_planned = true;
  return std::nullopt;
}

std::optional<std::string> ReadRefuse(const YAML::Node& w, Resource& r) {
  const YAML::Node refuse = w["refuse"];
  if (!refuse) return std::nullopt;
  ApiWrite& write = *r.api->write;
  if (!refuse.IsMap()) return "write: refuse: a mapping of its attribute, below and detail";
  if (auto key = UnknownKey(refuse, {"attribute", "below", "detail"})) {
    return fmt::format("write: refuse: unknown key {:?}", *key);
  }
  if (write.call.empty()) return "write: refuse: checks the model before the write's call: name it";
  const YAML::Node attribute = refuse["attribute"];
  // A missing or non-scalar `attribute` gives null here and shares the error of an unknown name.
  // The kind matters because the generated check reads the field with ValueInt64().
  const Attribute* a = attribute && attribute.IsScalar() ? TopAttribute(r, attribute.Scalar()) : nullptr;
  if (a == nullptr || a->kind != Kind::kInt64) return "write: refuse: attribute: names a top-level int64 attribute";
  const YAML::Node below = refuse["below"];
  std::int64_t bound = 0;
  const std::string text = ScalarText(below);
  // The whole text must parse: "low" fails at once, "12x" stops before its end, and a number
  // beyond 64 bits sets `ec`. `bound` serves this check alone; the text is what is kept.
  if (const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bound);
      text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return "write: refuse: below: is an integer";
  }
  const YAML::Node detail = refuse["detail"];
  if (!detail || !detail.IsScalar() || detail.Scalar().empty()) return "write: refuse: detail: is the error's text";
  // Set once all checks have passed, so a refused form leaves the three fields untouched.
  // `refuse_field` is also the flag RefusedWriteLines tests.
  write.refuse_field = a->field;
  write.refuse_below = text;
  write.refuse_detail = detail.Scalar();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadPlannedWrite(const YAML::Node& n, Resource& r) {
  const YAML::Node w = n["write"];
  // `r.api` must be set by now. Both readers dereference `write`, which this line makes sure of.
  if (!w || !w.IsMap() || !r.api->write) return std::nullopt;
  if (auto refused = ReadSettle(w, r)) return refused;
  return ReadRefuse(w, r);
}

std::vector<std::string> RefusedWriteLines(const Resource& r) {
  const ApiWrite& w = *r.api->write;
  // With field `Level` and bound 0 the condition reads `Known(m.Level) && m.Level.ValueInt64() <
  // 0`: Known comes first so that the value is read of a known one alone.
  if (w.refuse_field.empty()) return {};
  return {
      "    // A value known only at the apply, which the schema's validator did not see.",
      fmt::format("    if (tf::types::Known(m.{0}) && m.{0}.ValueInt64() < {1}) {{", w.refuse_field, w.refuse_below),
      fmt::format("      diags.AddError(summary, {});", CppString(w.refuse_detail)),
      "      return false;",
      "    }",
  };
}

std::vector<std::string> PlannedSettleLines(const Resource& r) {
  const Api& api = *r.api;
  if (!api.write->settle_planned) return {};
  std::vector<std::string> o = {
      "    // The answer's record is required, and none of it copied: the model is the plan.",
  };
  // Without `answer:` the record is found from the whole answer; with it, the check names one
  // member, as `&::gen::PutDialResponse::JSON202`.
  if (api.write->answer.empty()) {
    o.push_back("    if (common::Record(t.client, answer, summary, diags) == nullptr) return false;");
  } else {
    o.push_back(fmt::format(
        "    if (common::Record(t.client, answer, &::gen::{}Response::{}, summary, diags) == nullptr) return false;",
        api.write->call, api.write->answer));
  }
  // The id has to be set before the closing `return true;`. A resource without an id line gives an
  // empty text here and gets none.
  if (const std::string id = IdFromLine(r, api); !id.empty()) o.push_back("  " + id);
  o.push_back("    return true;");
  return o;
}

}  // namespace tfgen
