/*
 * Turns the `reset` entry of a write's YAML into the C++ text of a static Reset function.
 * ReadEmptyReset checks the entry and stores its parts in the ApiWrite; EmptyResetLines later
 * reads the same fields and returns the function line by line. Reading has to come before
 * emitting, because an empty `reset_call` is how the second step knows there is no reset to write.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

const std::set<std::string, std::less<>> kResetKeys = {"call",    "path",   "body",   "empty",
                                                        "summary", "answer", "missing"};

}  // namespace

// Nullopt means both that the entry was read and that there was none; `w.reset_call` tells the two
// apart. `answer` and `missing` are checked after the first writes to `w`, so an error can leave
// it partly filled.
std::optional<std::string> ReadEmptyReset(const YAML::Node& n, const Api& api, ApiWrite& w,
                                          const std::function<std::string(const std::string&)>& path_value) {
  const YAML::Node reset = n["reset"];
  if (!reset) return std::nullopt;
  if (!reset.IsMap()) return "reset: a mapping of the call, its path, body, list and summary";
  if (auto key = UnknownKey(reset, kResetKeys)) return fmt::format("reset: unknown key {:?}", *key);
  // These four have no default. A non-empty call matters beyond this check, since EmptyResetLines
  // takes an empty one as no reset.
  for (const char* key : {"call", "body", "empty", "summary"}) {
    if (!reset[key] || !reset[key].IsScalar() || reset[key].Scalar().empty()) {
      return fmt::format("reset: name its {}", key);
    }
  }
  // EmptyResetLines writes a Reset of its own, so a hook for the same step would compete with it.
  if (Hooked(api, "Reset") || Hooked(api, "Kept")) {
    return "reset: the reset is the write's empty list: no Reset or Kept hook";
  }
  const std::string body_name = reset["body"].Scalar();
  const auto body = std::ranges::find_if(api.bodies, [&](const ApiBody& b) { return b.name == body_name; });
  if (body == api.bodies.end()) return fmt::format("reset: no body {:?}", reset["body"].Scalar());
  const std::string empty = reset["empty"].Scalar();
  if (!IsJSONName(empty)) {
    return "reset: empty is the JSON name of the body's list (items)";
  }
  w.reset_call = reset["call"].Scalar();
  if (const YAML::Node path = reset["path"]) {
    for (const auto& p : path) w.reset_path.push_back(path_value(p.Scalar()));
  }
  w.reset_body = body->type;
  // The list is named as in JSON but used as a C++ member: `items` becomes `Items`.
  w.reset_list = apigen::UpperCamel(empty);
  w.reset_summary = reset["summary"].Scalar();
  if (const YAML::Node answer = reset["answer"]) {
    // The cast is needed because isdigit is undefined for a negative char.
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // Accepts JSON and exactly three digits: JSON202 has 7 characters and passes, JSON2020 has 8
    // and is refused.
    if (!answer.IsScalar() || !answer.Scalar().starts_with("JSON") || answer.Scalar().size() != 7 ||
        !std::ranges::all_of(answer.Scalar().substr(4), digit)) {
      return "reset: answer is the answer's field that holds the record (JSON202)";
    }
    w.reset_answer = answer.Scalar();
  }
  if (const YAML::Node missing = reset["missing"]) {
    if (!missing.IsScalar() || (missing.Scalar() != "done" && missing.Scalar() != "error")) {
      return "reset: missing is done (a 404, its scope gone, is done) or error";
    }
    w.reset_missing_is_error = missing.Scalar() == "error";
  }
  return std::nullopt;
}

std::vector<std::string> EmptyResetLines(const Api& api, const ApiWrite& w) {
  if (w.reset_call.empty()) return {};
  std::string path;
  // Each argument brings its own leading comma, so the joined text fits straight after `ctx`, and
  // an empty path adds nothing.
  for (const auto& p : w.reset_path) path += ", m." + p;
  const std::string summary = CppString(w.reset_summary);
  // The doubled braces are fmt's escape for literal ones. With body type EntryList and list Items
  // the record line reads `::gen::EntryList empty{.Items =
  // decltype(::gen::EntryList::Items)::Empty()};`.
  return {
      w.reset_missing_is_error ? "  // Destroy sends the list empty."
                               : "  // Destroy sends the list empty; a 404 (its scope is gone) is done too.",
      fmt::format("  static void Reset(const common::frameTools& t, const base::Context& ctx, const Model&{},",
                  w.reset_path.empty() ? "" : " m"),
      "                    tf::diag::Diagnostics& diags) {",
      fmt::format("    ::gen::{0} empty{{.{1} = decltype(::gen::{0}::{1})::Empty()}};", w.reset_body, w.reset_list),
      fmt::format("    auto answer = t.client.{}->{}WithResponse(ctx{}, empty);", api.file, w.reset_call, path),
      "    if (!answer) {",
      fmt::format("      diags.AddError({}, answer.error().Text());", summary),
      "      return;",
      "    }",
      w.reset_missing_is_error
          ? fmt::format("    if (answer->{}) return;", w.reset_answer)
          : fmt::format("    if (answer->StatusCode() == 404 || answer->{}) return;", w.reset_answer),
      fmt::format("    diags.AddError({}, t.client.HTTPError(answer->StatusCode(), answer->Body).Text());", summary),
      "  }",
  };
}

}  // namespace tfgen
