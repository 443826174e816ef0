/*
 * Turns the `true_when` mapping into C++ statements for the generated copy. ReadTrueWhen checks
 * each entry against the resource's attributes, which must therefore be loaded already, and
 * appends it to the api; TrueWhenLines later prints one if statement for each stored entry. The
 * entries hold the attributes' `field` names, not their YAML keys, because the output addresses
 * members of the model.
 */
#include "tools/tfgen/true_when.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadTrueWhen(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node when = n["true_when"];
  if (!when) return std::nullopt;
  if (!when.IsMap() || when.size() == 0) return "true_when maps switches to the text that turns each on";
  if (api.record.empty()) return "true_when: the copy of the record turns them on: name the record";
  for (const auto& kv : when) {
    const std::string flag = kv.first.Scalar();
    const auto f = std::ranges::find(r.attributes, flag, &Attribute::name);
    if (f == r.attributes.end() || f->kind != Kind::kBool) return fmt::format("true_when: {:?} is no bool attribute", flag);
    if (f->api && !f->api->read.empty()) {
      return fmt::format("true_when: {}: the answer carries it, by its read rule", flag);
    }
    if (!kv.second.IsMap() || kv.second.size() != 1) {
      return fmt::format("true_when: {}: one text attribute and the values that turn it on", flag);
    }
    TrueWhen w{.flag = f->field};
    const std::string text = kv.second.begin()->first.Scalar();
    const auto t = std::ranges::find(r.attributes, text, &Attribute::name);
    // The end and null tests must stay ahead of the read test, which dereferences both. A text
    // copied by another rule, such as utc_time, is refused, since the values are compared with the
    // copied text.
    if (t == r.attributes.end() || t->kind != Kind::kString || !t->api || t->api->read != "kAsAnswered") {
      return fmt::format("true_when: {}: {:?} is no text attribute copied as answered", flag, text);
    }
    w.text = t->field;
    const YAML::Node values = kv.second.begin()->second;
    if (!values.IsSequence() || values.size() == 0) return fmt::format("true_when: {}: {} lists its values", flag, text);
    for (const auto& v : values) {
      // For [a, a] the first a is stored, so the second is found in w.values and refused.
      if (!v.IsScalar() || v.Scalar().empty() || std::ranges::find(w.values, v.Scalar()) != w.values.end()) {
        return fmt::format("true_when: {}: {}: each value a text, named once", flag, text);
      }
      w.values.push_back(v.Scalar());
    }
    api.true_when.push_back(std::move(w));
  }
  return std::nullopt;
}

std::string TrueWhenLines(const Resource& r) {
  if (!r.api || r.api->true_when.empty()) return "";
  std::string o = "  // The switches the answer's state turns on.\n";
  for (const TrueWhen& w : r.api->true_when) {
    std::string either;
    for (const auto& v : w.values) {
      either += fmt::format("{}m.{}.ValueString() == {}", either.empty() ? "" : " || ", w.text, CppString(v));
    }
    // The inner parentheses matter: && binds tighter than ||, so without them a second value would
    // be compared without the Known test.
    o += fmt::format("  if (tf::types::Known(m.{}) && ({})) m.{} = tf::types::BoolValue::Known(true);\n", w.text,
                     either, w.flag);
  }
  return o;
}

}  // namespace tfgen
