/*
 * Reads the `repeat` form of a create into its ApiCall and rewrites the generated create head to
 * send its call through common::RepeatedWhile. The two halves share repeat_status, where 0 means
 * no repeat. The rewrite works on finished text and depends on the exact lines it is given.
 */
#include "tools/tfgen/repeated_create.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

// Compared with a whole line, so it must match the create head's lambda opening to the space;
// otherwise the call is left unwrapped.
constexpr std::string_view kRepeatedPost = "        [&](const ::gen::RequestEditorFn& editor) {";


}  // namespace

std::optional<std::string> ReadRepeatedCreate(const YAML::Node& n, const std::string& step, ApiCall& c) {
  const YAML::Node repeat = n["repeat"];
  if (!repeat) return std::nullopt;
  if (step != "create") return "repeat is a create's";
  if (!repeat.IsMap()) return "repeat: a mapping of status, every and within";
  for (const auto& kv : repeat) {
    const std::string key = kv.first.Scalar();
    if (key != "status" && key != "every" && key != "within") return fmt::format("repeat: unknown key {:?}", key);
  }
  const std::string status = ScalarText(repeat["status"]);
  // Three digits are required before std::stoi, which could otherwise throw. "404" gives 404,
  // while "4o4" or "40" gives 0 and fails the range check below.
  c.repeat_status = status.size() == 3 && status.find_first_not_of("0123456789") == std::string::npos
                        ? std::stoi(status)
                        : 0;
  if (c.repeat_status < 400 || c.repeat_status > 599) return "repeat: status is a refusal's, from 400 to 599";
  c.repeat_every = ScalarText(repeat["every"]);
  c.repeat_within = ScalarText(repeat["within"]);
  if (!IsAreaFunction(c.repeat_every) || !IsAreaFunction(c.repeat_within)) {
    return "repeat: every and within name the area's constants (dns::kResolverRuleCreateRetry)";
  }
  // A deterministic or own key would ask again under the key of an answer
  // that made nothing, which the platform replays.
  if (c.keyed != "kClientRandom") return "repeat: a create asked again goes under key: client_random";
  if (n["settle"] && n["settle"].IsMap()) return "repeat: a create asked again is settled by the frame";
  if (n["accepted"] || (n["settle"] && n["settle"].Scalar() == "listed")) {
    return "repeat: a create asked again is the frame's own, neither accepted nor listed";
  }
  return std::nullopt;
}

std::vector<std::string> RepeatedCreateHead(const ApiCall& c, std::vector<std::string> head) {
  if (c.repeat_status == 0) return head;
  std::vector<std::string> out;
  bool in_post = false;
  for (auto& l : head) {
    // The note goes in ahead of the return line, which is itself still added at the end of the
    // loop.
    if (l.starts_with("    return common::CreateUnderKey(")) {
      out.push_back(fmt::format("    // Asked again while the platform answers {}, each attempt under a new key.",
                                c.repeat_status));
    }
    if (l == kRepeatedPost) {
      out.push_back(fmt::format(
          "        common::RepeatedWhile(ctx, t.clock, {}, {}, {}, [&](const ::gen::RequestEditorFn& editor) {{",
          c.repeat_status, c.repeat_every, c.repeat_within));
      in_post = true;
      continue;
    }
    // RepeatedWhile opened a parenthesis that the lambda's end must close. The flag limits this to
    // the first such line after the opening, so a later argument ending in the same text keeps its
    // form.
    if (in_post && l == "        },") {
      out.emplace_back("        }),");
      in_post = false;
      continue;
    }
    out.push_back(std::move(l));
  }
  return out;
}

}  // namespace tfgen
