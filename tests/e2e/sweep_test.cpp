// The sweep over every resource type: each type's example under
// examples/resources/<type>/, called as a module as examples_apply_test.cpp
// calls it, is put through the properties every type must hold, on the
// example's main resource (the one of the type the example is named for):
//   settle   apply, then a plan with no changes;
//   remove   each optional attribute the example sets that does not force
//            replacement removed: apply, a plan with no changes, and the
//            platform's record no longer holds the old value (or holds the
//            description's default); a removal whose page says the platform
//            keeps the value (kKeptOnRemoval): its plan changes nothing and
//            the record still holds the value;
//   change   each such literal scalar given another valid value: apply, a
//            plan with no changes, and the record holds the new value;
//   drift    one such input changed on the platform: `plan -refresh-only`
//            shows it, an apply restores it and a plan has no changes;
//   import   the resource forgotten and imported by the identifier of its
//            import.sh: a plan with nothing to change;
//   empty    each optional attribute set in turn to "", {}, [] or false,
//            where its validators allow it: apply, a plan with no changes;
//   destroy  nothing of the example's resource left on the platform, but
//            what the type's description keeps (`destroy: keeps`).
// What to edit and which value is valid comes from the type's description
// (codegen/<type>.yaml): optional, forces replacement, the API's field, the
// default and the validators; an empty value the provider refuses at
// validation is left out, as its validators rule it out.
//
// The examples are dealt over shards (Sweep/TypeSweep.HoldsEveryProperty/N,
// each its own fake and workspace, so ctest runs them side by side). One
// apply carries one edit of each type of the shard at once; a failure names
// its type by the module its resource or diagnostic is in. The fake answers
// as the platform would (normal mode) or tersely (VELMORA_E2E_TERSE=1: every
// optional field that is false, empty, zero or the default left out, every
// list reversed). A change and a drift use non-empty values that both modes
// answer alike, so they run in the terse mode alone and count for both.
//
// Every failure is printed with its type, property, attribute, mode and the
// CLI's words. kKnownFaults lists those that exist today: they are reported
// as known and do not fail the test; an entry that holds again is printed
// as mended. The last line is the shard's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "tests/e2e/examples_catalog.h"
#include "tests/e2e/sweep_cases.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kSweepShards = 8;

// The properties, in the order the sweep runs them.
constexpr std::string_view kProperties[] = {"settle", "remove", "change", "drift", "import", "empty", "destroy"};
// Those whose values both modes answer alike (see the top).
bool Shared(std::string_view property) { return property == "change" || property == "drift"; }

// A failure that exists today. `attribute` "*" matches any; `mode` is
// "normal", "terse", "*" (both) or "terraform" (the terse mode under
// Terraform alone, for a failure that CLI alone finds).
struct KnownFault {
  std::string_view type;
  std::string_view property;
  std::string_view attribute;
  std::string_view mode;
  std::string_view why;
};

// None today: each holds, or its page says why it does not (kKeptOnRemoval).
constexpr std::array<KnownFault, 0> kKnownFaults{};

// The removals whose page says the platform keeps the value: no call
// clears it, and no replacement may stand in. For these the removal holds
// when the plan after it is clean and the record still holds the value.
struct KeptOnRemoval {
  std::string_view type;
  std::string_view attribute;
  std::string_view why;
};

constexpr KeptOnRemoval kKeptOnRemoval[] = {
    {"velmora_organization", "regions",
     "no update clears the regions, and an organization is never replaced to drop them"},
    {"velmora_ssh_ca", "user_cert_max_validity_seconds",
     "no update clears the ceiling, and the project's one authority, whose destroy leaves its settings, is not "
     "replaced to drop it"},
};

bool KeptAfterRemoval(std::string_view type, std::string_view attribute) {
  return std::any_of(std::begin(kKeptOnRemoval), std::end(kKeptOnRemoval),
                     [&](const KeptOnRemoval& k) { return k.type == type && k.attribute == attribute; });
}

// Values the description cannot give, by type, property and attribute: an
// edit the sweep adds (for "change") or makes in place of the derived one
// (for "empty"), in HCL. Each names the case it reaches.
struct Override {
  std::string_view type;
  std::string_view property;
  std::string_view attribute;
  std::string_view hcl;
  std::string_view why;
};

constexpr Override kOverrides[] = {
    {"velmora_dns_health_check", "change", "protocol", R"("tcp")",
     "a required input; tcp leaves the schema's defaults of path and expected_status unanswered"},
    {"velmora_compute_image_recipe", "empty", "step",
     R"([{ name = "packages", run_command = "apt-get install -y nginx", sudo = false, timeout_seconds = 600 }])",
     "the empty value of a nested member: a step's sudo = false, which a terse answer leaves out"},
    {"velmora_network_security_group_rules", "change", "rules",
     R"([{ direction = "egress", protocol = "all", source_type = "cidr", source = "10.1.2.3/8" }])",
     "a rule without ports and a source with host bits set, which the platform answers in its own form"},
};

const Override* OverrideOf(std::string_view type, std::string_view property, std::string_view attribute) {
  for (const Override& o : kOverrides) {
    if (o.type == type && o.property == property && o.attribute == attribute) return &o;
  }
  return nullptr;
}

// The types whose record stays on the platform after a destroy, as their
// pages say (beside those whose description keeps it: `destroy: keeps`).
struct KeptOnDestroy {
  std::string_view type;
  std::string_view page;  // the page's words
};

constexpr KeptOnDestroy kKeptOnDestroy[] = {
    {"velmora_admin_meta_fip_pool", "Destroying drains the pool (no hard delete)."},
    {"velmora_compute_image_build", "Destroy cancels a build that is still running and forgets a finished one."},
    {"velmora_iam_user_password", "Destroying the resource does not unset the password."},
    {"velmora_ssh_ca", "destroying the resource removes it from Terraform state but does not delete the CA."},
    {"velmora_user", "Soft-delete on destroy."},
};

bool KeptAfterDestroy(std::string_view type) {
  return std::any_of(std::begin(kKeptOnDestroy), std::end(kKeptOnDestroy),
                     [&](const KeptOnDestroy& k) { return k.type == type; });
}

// One failure of a property.
struct Finding {
  std::string type, property, attribute, mode, words;
};

bool ModeMatches(std::string_view known, const Finding& f) {
  if (known == "terraform") return TerraformCLI();
  return known == "*" || known == f.mode || f.mode == "both";
}

const KnownFault* Known(const Finding& f) {
  for (const KnownFault& k : kKnownFaults) {
    if (k.type == f.type && k.property == f.property && (k.attribute == "*" || k.attribute == f.attribute) &&
        ModeMatches(k.mode, f)) {
      return &k;
    }
  }
  return nullptr;
}

// The example's main resource and what the sweep knows of it.
struct Subject {
  Example example;
  TypeDescription description;
  fs::path file;         // the module's file holding the main block
  std::string baseline;  // its text as the example has it
  Block block;
  std::string address;      // in the root module
  std::string record_path;  // on the fake, "" when not found
  nlohmann::json values;    // in the state after the first apply
};

// One edit of a round: `attribute` of subject `subject` set to `value`
// (HCL; removed when std::nullopt), and what its record must hold after.
struct Edit {
  size_t subject = 0;
  std::string attribute;
  std::optional<std::string> value;
  std::optional<nlohmann::json> want;  // the record's member, when checked
};

struct Tally {
  int tried = 0, held = 0, known = 0, skipped = 0;
};

class TypeSweep : public VelmoraTest, public ::testing::WithParamInterface<int> {
 protected:
  std::string mode_ = std::getenv("VELMORA_E2E_TERSE") && std::string_view(std::getenv("VELMORA_E2E_TERSE")) == "1"
                          ? "terse"
                          : "normal";
  // Whether the properties both modes answer alike run here: in the terse
  // mode, or in any with VELMORA_SWEEP_SHARED=1.
  bool shared_here_ = mode_ == "terse" || (std::getenv("VELMORA_SWEEP_SHARED") &&
                                           std::string_view(std::getenv("VELMORA_SWEEP_SHARED")) == "1");
  std::vector<Subject> subjects_;
  size_t swept_ = 0;  // the shard's types, those that did not settle among them
  std::set<std::string> swept_types_, unsettled_;
  std::vector<Finding> findings_;
  std::map<std::string, Tally> tally_;
  int runs_ = 0;
  std::set<std::string> seeded_;  // the fake's records before the first apply

  RunResult Cli(const std::vector<std::string>& args) {
    ++runs_;
    RunResult r = ws().Run(args);
    return r;
  }

  std::string ModeOf(std::string_view property) const { return Shared(property) && mode_ == "terse" ? "both" : mode_; }

  void Fail(size_t s, std::string_view property, std::string_view attribute, std::string words) {
    findings_.push_back({subjects_[s].example.type, std::string(property), std::string(attribute),
                         ModeOf(property), std::move(words)});
  }

  // The subject whose module `piece` of the CLI's output names, or -1.
  int SubjectOf(const std::string& piece) const {
    for (size_t s = 0; s < subjects_.size(); ++s) {
      const std::string module = subjects_[s].example.Module();
      if (piece.find("module." + module + ".") != std::string::npos ||
          piece.find("modules/" + module + "/") != std::string::npos) {
        return static_cast<int>(s);
      }
    }
    return -1;
  }

  // The CLI's words of `result` per subject; those no module names go to
  // each of `fallback`.
  // An apply's or a destroy's words are its errors; a plan's its changes too.
  std::map<size_t, std::string> WordsBySubject(const RunResult& result, const std::vector<size_t>& fallback) {
    std::map<size_t, std::string> out;
    const bool plan = !result.args.empty() && result.args[0] == "plan";
    for (const std::string& piece : Pieces(result.stdout_text + "\n" + result.stderr_text)) {
      if (piece.starts_with("Warning: ") || (!plan && !piece.starts_with("Error: "))) continue;
      const int s = SubjectOf(piece);
      if (s >= 0) {
        out[static_cast<size_t>(s)] += piece;
      } else {
        for (size_t f : fallback) out[f] += piece;
      }
    }
    if (out.empty() && result.exit_code != 0 && result.exit_code != kPlanHasChanges) {
      for (size_t f : fallback) out[f] = result.exit_text + ": " + Flat(result.stderr_text).substr(0, 600);
    }
    return out;
  }

  void WriteSubjects(const std::vector<Edit>& edits) {
    for (size_t s = 0; s < subjects_.size(); ++s) {
      std::string text = subjects_[s].baseline;
      for (const Edit& e : edits) {
        if (e.subject == s) text = Edited(text, subjects_[s].block, e.attribute, e.value);
      }
      ASSERT_TRUE(WriteTextFile(subjects_[s].file, text));
    }
  }

  // Leaves out of `edits` those the provider refuses at validation (their
  // validators rule the value out).
  std::vector<Edit> Valid(std::vector<Edit> edits, std::string_view property) {
    for (int tries = 0; tries < 4 && !edits.empty(); ++tries) {
      WriteSubjects(edits);
      const RunResult r = Cli({"validate", "-no-color"});
      if (r.exit_code == 0) return edits;
      const auto words = WordsBySubject(r, {});
      if (words.empty()) break;
      std::erase_if(edits, [&](const Edit& e) {
        if (!words.contains(e.subject)) return false;
        fmt::print("sweep: {} {} {}: refused at validation, left out\n", subjects_[e.subject].example.type, property,
                   e.attribute);
        ++tally_[std::string(property)].skipped;
        return true;
      });
    }
    WriteSubjects(edits);
    return edits;
  }

  // The record of every subject on the fake, read again.
  std::map<std::string, nlohmann::json> Objects() {
    auto reply = fake().Control("GET", "objects");
    EXPECT_TRUE(reply && reply->status == 200);
    std::map<std::string, nlohmann::json> out;
    if (!reply) return out;
    const nlohmann::json objects = reply->body.value("objects", nlohmann::json::object());
    for (const auto& [path, object] : objects.items()) out[path] = object;
    return out;
  }

  // Applies the configuration `edits` make and plans again; each edit whose
  // apply or plan fails, or whose record does not hold `want`, is a failure
  // of `property`. Gives the edits that held.
  std::vector<Edit> Round(std::string_view property, std::vector<Edit> edits) {
    WriteSubjects(edits);
    std::vector<size_t> touched;
    for (const Edit& e : edits) touched.push_back(e.subject);
    std::map<size_t, std::string> failed;
    // A removal the platform keeps plans its attribute as it is, and
    // replaces nothing (the plan may still undo the subject's edit of the
    // round before).
    std::map<size_t, std::string> kept;
    for (const Edit& e : edits) {
      if (IsKeptRemoval(property, e)) kept[e.subject] = e.attribute;
    }
    if (!kept.empty()) {
      const RunResult before = Cli({"plan", "-input=false", "-no-color", "-detailed-exitcode"});
      for (auto& [s, w] : WordsBySubject(before, {})) {
        if (kept.contains(s) && PlansChangeOf(w, kept[s])) failed[s] += "the plan of the removal: " + w;
      }
    }
    const RunResult apply = Cli({"apply", "-input=false", "-no-color", "-auto-approve"});
    if (apply.exit_code != 0 && RefusedWhilePlanning(apply)) {
      // The provider's plan refuses the value (a change the platform does
      // not allow, in its own words): left out, as a validator's refusal is.
      // Nothing was applied, so the round runs again without it.
      const auto words = WordsBySubject(apply, {});
      const size_t before = edits.size();
      std::erase_if(edits, [&](const Edit& e) {
        if (!words.contains(e.subject)) return false;
        fmt::print("sweep: {} {} {}: refused by the provider's plan, left out: {}\n", subjects_[e.subject].example.type,
                   property, e.attribute, Flat(words.at(e.subject)).substr(0, 300));
        ++tally_[std::string(property)].skipped;
        return true;
      });
      if (edits.size() < before) return edits.empty() ? edits : Round(property, std::move(edits));
    }
    for (auto& [s, w] : WordsBySubject(apply, touched)) {
      if (apply.exit_code != 0) failed[s] += "apply: " + w;
    }
    const RunResult plan = Cli({"plan", "-input=false", "-no-color", "-detailed-exitcode"});
    if (plan.exit_code != 0) {
      for (auto& [s, w] : WordsBySubject(plan, touched)) failed[s] += "plan again: " + w;
    }
    // An edit that replaced its object is judged by the new one's record.
    Locate();
    const auto objects = Objects();
    std::vector<Edit> held;
    for (const Edit& e : edits) {
      Tally& t = tally_[std::string(property)];
      ++t.tried;
      const Subject& subject = subjects_[e.subject];
      std::string words = failed.contains(e.subject) ? failed[e.subject] : "";
      const auto rec = objects.find(subject.record_path);
      if (words.empty() && e.want && !subject.record_path.empty()) {
        const Attribute& attr = subject.description.attributes.at(e.attribute);
        const nlohmann::json got = rec == objects.end() ? nlohmann::json() : Member(rec->second, attr.field);
        if (e.value) {
          if (!SameJSON(got, *e.want)) words = fmt::format("the record's {} is {}, not {}", attr.field, got.dump(), e.want->dump());
        } else if (IsKeptRemoval(property, e)) {
          if (!SameJSON(got, *e.want)) {
            words = fmt::format("the record's {} is {} after its removal, which the page says the platform keeps ({})",
                                attr.field, got.dump(), e.want->dump());
          }
        } else if (!EmptyJSON(got) && SameJSON(got, *e.want) && !(attr.fallback && SameJSON(got, *attr.fallback))) {
          words = fmt::format("the record's {} still holds {} after its removal", attr.field, got.dump());
        }
      }
      if (words.empty()) {
        ++t.held;
        held.push_back(e);
      } else {
        Fail(e.subject, property, e.attribute, words);
      }
    }
    return held;
  }

  // Whether the plan's words of one subject replace it, or change
  // `attribute` (a line "~ name", "+ name" or "- name").
  static bool PlansChangeOf(const std::string& words, const std::string& attribute) {
    if (words.find("must be replaced") != std::string::npos || words.find("Error: ") != std::string::npos) return true;
    std::istringstream lines(words);
    for (std::string line; std::getline(lines, line);) {
      const size_t at = line.find_first_not_of(' ');
      if (at == std::string::npos || line.size() < at + 2 || line[at + 1] != ' ') continue;
      if (line[at] != '~' && line[at] != '+' && line[at] != '-') continue;
      const std::string_view rest = std::string_view(line).substr(at + 2);
      if (rest.starts_with(attribute) && (rest.size() == attribute.size() || rest[attribute.size()] == ' ')) return true;
    }
    return false;
  }

  // Whether `e` removes an attribute whose page says the platform keeps it.
  bool IsKeptRemoval(std::string_view property, const Edit& e) const {
    return property == "remove" && !e.value && KeptAfterRemoval(subjects_[e.subject].example.type, e.attribute);
  }

  // Whether `apply` failed before it changed anything: while planning.
  static bool RefusedWhilePlanning(const RunResult& apply) {
    for (std::string_view acting : {": Creating...", ": Modifying...", ": Destroying...", ": Importing..."}) {
      if (apply.stdout_text.find(acting) != std::string::npos) return false;
    }
    return true;
  }

  // Rounds of `per_subject` edits, the k-th edit of each subject in round k.
  void Rounds(std::string_view property, const std::vector<std::vector<Edit>>& per_subject, bool validate) {
    size_t rounds = 0;
    for (const auto& edits : per_subject) rounds = std::max(rounds, edits.size());
    for (size_t k = 0; k < rounds; ++k) {
      std::vector<Edit> round;
      for (const auto& edits : per_subject) {
        if (k < edits.size()) round.push_back(edits[k]);
      }
      if (validate) round = Valid(round, property);
      if (!round.empty()) Round(property, round);
    }
  }

  // The attributes of the subject's block that the removal and the change
  // sweep: optional, set in the example, not forcing replacement.
  std::vector<std::string> Removable(const Subject& subject) const {
    std::vector<std::string> out;
    for (const auto& [name, a] : subject.block.assignments) {
      const auto it = subject.description.attributes.find(name);
      if (it != subject.description.attributes.end() && it->second.optional && !it->second.replaces) out.push_back(name);
    }
    return out;
  }

  nlohmann::json StateOf(const nlohmann::json& shown, const std::string& address) {
    // A state that holds nothing (a round's create failed) shows no values.
    const auto member = [](const nlohmann::json& j, const char* key) {
      return j.is_object() ? j.value(key, nlohmann::json()) : nlohmann::json();
    };
    const nlohmann::json modules = member(member(member(shown, "values"), "root_module"), "child_modules");
    if (!modules.is_array()) return nullptr;
    for (const auto& module : modules) {
      const nlohmann::json resources = module.value("resources", nlohmann::json::array());
      for (const auto& r : resources) {
        if (r.value("address", "") == address) return r.value("values", nlohmann::json::object());
      }
    }
    return nullptr;
  }

  // Finds each subject's values in the state and its record on the fake
  // (by its id, else by a plain id ending the record's path); again after
  // each round, which may have replaced the object.
  void Locate() {
    const std::set<std::string>& seeded = seeded_;
    ++runs_;
    auto shown = ws().ShowJSON();
    ASSERT_TRUE(shown) << shown.error().Text();
    const auto objects = Objects();
    for (Subject& subject : subjects_) {
      subject.values = StateOf(*shown, subject.address);
      if (!subject.values.is_object()) continue;
      const std::string id = subject.values.value("id", nlohmann::json("")).is_string()
                                 ? subject.values.value("id", std::string())
                                 : subject.values["id"].dump();
      for (const auto& [path, object] : objects) {
        if (seeded.contains(path)) continue;
        if (!id.empty() && object.is_object() && object.value("id", nlohmann::json()) == subject.values["id"]) {
          subject.record_path = path;
          break;
        }
        // A composite id's last part may be another object's (a member's).
        if (id.find_first_of("/:") == std::string::npos && !id.empty() && path.ends_with("/" + id)) {
          subject.record_path = path;
        }
      }
      if (subject.record_path.empty()) fmt::print("sweep: {}: no record found on the fake for id {:?}\n", subject.example.type, id);
    }
  }

  void Settle() {
    std::vector<size_t> all;
    for (size_t s = 0; s < subjects_.size(); ++s) all.push_back(s);
    WriteSubjects({});
    const RunResult apply = Cli({"apply", "-input=false", "-no-color", "-auto-approve"});
    std::map<size_t, std::string> failed;
    if (apply.exit_code != 0) {
      for (auto& [s, w] : WordsBySubject(apply, all)) failed[s] += "apply: " + w;
    }
    const RunResult plan = Cli({"plan", "-input=false", "-no-color", "-detailed-exitcode"});
    if (plan.exit_code != 0) {
      for (auto& [s, w] : WordsBySubject(plan, all)) failed[s] += "plan again: " + w;
    }
    for (size_t s = 0; s < subjects_.size(); ++s) {
      ++tally_["settle"].tried;
      if (failed.contains(s)) {
        Fail(s, "settle", "*", failed[s]);
      } else {
        ++tally_["settle"].held;
      }
    }
    if (failed.empty()) return;
    // An example that does not settle is left out of the other properties,
    // whose failures would follow from this one: its module call goes, and
    // the next apply destroys what it made.
    std::vector<Subject> kept;
    std::vector<Example> examples;
    for (size_t s = 0; s < subjects_.size(); ++s) {
      if (failed.contains(s)) {
        fmt::print("sweep: {}: does not settle, left out of the other properties\n", subjects_[s].example.type);
        unsettled_.insert(subjects_[s].example.type);
        continue;
      }
      kept.push_back(std::move(subjects_[s]));
      examples.push_back(kept.back().example);
    }
    subjects_ = std::move(kept);
    auto calls = WriteExampleModules(ws().dir(), examples);
    ASSERT_TRUE(calls) << calls.error().Text();
    ASSERT_TRUE(ws().WriteFile("main.tf", VelmoraRootModule("", *calls)));
    Cli({"apply", "-input=false", "-no-color", "-auto-approve"});
  }

  void Remove() {
    std::vector<std::vector<Edit>> per;
    for (size_t s = 0; s < subjects_.size(); ++s) {
      std::vector<Edit> edits;
      for (const std::string& name : Removable(subjects_[s])) {
        const Attribute& a = subjects_[s].description.attributes.at(name);
        Edit e{.subject = s, .attribute = name};
        const nlohmann::json old = subjects_[s].values.value(name, nlohmann::json());
        if (a.Comparable() && !a.field.empty() && !old.is_null()) e.want = old;
        edits.push_back(e);
      }
      per.push_back(edits);
    }
    Rounds("remove", per, false);
  }

  // The change of each literal scalar the removal sweeps.
  std::vector<std::vector<Edit>> Changes() {
    std::vector<std::vector<Edit>> per;
    for (size_t s = 0; s < subjects_.size(); ++s) {
      std::vector<Edit> edits;
      const Subject& subject = subjects_[s];
      for (const std::string& name : Removable(subject)) {
        const Attribute& a = subject.description.attributes.at(name);
        const Assignment& at = subject.block.assignments.at(name);
        const auto old = Literal(std::string_view(subject.baseline).substr(at.value_begin, at.value_end - at.value_begin));
        if (!a.Scalar() || !old) continue;
        const auto other = OtherValue(a, *old);
        if (!other) {
          fmt::print("sweep: {} change {}: no other valid value derived from {}\n", subject.example.type, name, old->dump());
          ++tally_["change"].skipped;
          continue;
        }
        Edit e{.subject = s, .attribute = name, .value = HCLValue(*other)};
        if (!a.field.empty()) e.want = *other;
        edits.push_back(e);
      }
      for (const Override& o : kOverrides) {
        if (o.type == subject.example.type && o.property == "change") {
          edits.push_back({.subject = s, .attribute = std::string(o.attribute), .value = std::string(o.hcl)});
        }
      }
      per.push_back(edits);
    }
    return per;
  }

  // One input of each subject changed on the platform: a refresh shows it,
  // an apply restores it.
  void Drift(const std::vector<std::vector<Edit>>& changes) {
    WriteSubjects({});
    Cli({"apply", "-input=false", "-no-color", "-auto-approve"});
    auto objects = Objects();
    std::vector<Edit> drifted;
    for (const auto& edits : changes) {
      for (const Edit& e : edits) {
        const Subject& subject = subjects_[e.subject];
        if (!e.want || subject.record_path.empty() || !objects.contains(subject.record_path)) continue;
        const Attribute& a = subject.description.attributes.at(e.attribute);
        if (a.field.find('.') != std::string::npos) continue;
        nlohmann::json record = objects[subject.record_path];
        Edit d = e;
        d.want = Member(record, a.field);
        record[a.field] = *e.want;
        ASSERT_TRUE(fake().PutObject(subject.record_path, record));
        drifted.push_back(d);
        break;
      }
    }
    if (drifted.empty()) return;
    std::vector<size_t> touched;
    for (const Edit& e : drifted) touched.push_back(e.subject);
    const RunResult refresh = Cli({"plan", "-refresh-only", "-input=false", "-no-color", "-detailed-exitcode"});
    std::map<size_t, std::string> shown;
    for (const std::string& piece : Pieces(refresh.stdout_text)) {
      if (const int s = SubjectOf(piece); s >= 0) shown[static_cast<size_t>(s)] += piece;
    }
    std::map<size_t, std::string> failed;
    for (const Edit& e : drifted) {
      if (!shown[e.subject].contains(" " + e.attribute + " ")) {
        failed[e.subject] = fmt::format("plan -refresh-only does not show {} changed on the platform: {}", e.attribute,
                                        shown[e.subject].empty() ? Flat(refresh.stdout_text).substr(0, 400) : shown[e.subject]);
      }
    }
    const RunResult apply = Cli({"apply", "-input=false", "-no-color", "-auto-approve"});
    if (apply.exit_code != 0) {
      for (auto& [s, w] : WordsBySubject(apply, touched)) failed[s] += "apply: " + w;
    }
    const RunResult plan = Cli({"plan", "-input=false", "-no-color", "-detailed-exitcode"});
    if (plan.exit_code != 0) {
      for (auto& [s, w] : WordsBySubject(plan, touched)) failed[s] += "plan again: " + w;
    }
    objects = Objects();
    for (const Edit& e : drifted) {
      ++tally_["drift"].tried;
      const Subject& subject = subjects_[e.subject];
      const nlohmann::json got = Member(objects[subject.record_path], subject.description.attributes.at(e.attribute).field);
      if (!failed.contains(e.subject) && !SameJSON(got, *e.want)) {
        failed[e.subject] = fmt::format("the apply did not restore the record's {}: {}, not {}", e.attribute, got.dump(), e.want->dump());
      }
      if (failed.contains(e.subject)) {
        Fail(e.subject, "drift", e.attribute, failed[e.subject]);
      } else {
        ++tally_["drift"].held;
      }
    }
  }

  // Each importable subject forgotten and imported by its import.sh's
  // identifier.
  void Import() {
    std::vector<std::string> forget = {"state", "rm", "-no-color"};
    std::string blocks;
    std::vector<size_t> imported;
    for (size_t s = 0; s < subjects_.size(); ++s) {
      const Subject& subject = subjects_[s];
      if (!subject.example.Importable() || !subject.values.is_object()) continue;
      ++tally_["import"].tried;
      auto script = ExampleImportScript(subject.example);
      auto id = script ? ImportID(script->form, subject.values) : base::Result<std::string>(std::unexpected(script.error()));
      if (!id) {
        Fail(s, "import", "*", id.error().Text());
        continue;
      }
      forget.push_back(subject.address);
      blocks += ImportBlock(subject.address, *id);
      imported.push_back(s);
    }
    if (imported.empty()) return;
    WriteSubjects({});
    // The platform holds the example again (without the change and the
    // drift, the last apply was a removal's), so the imported record
    // matches the configuration.
    std::map<size_t, std::string> failed;
    RunResult r = Cli({"apply", "-input=false", "-no-color", "-auto-approve"});
    if (r.exit_code != 0) {
      for (auto& [s, w] : WordsBySubject(r, imported)) failed[s] += "apply before the import: " + w;
    }
    r = Cli(forget);
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    ASSERT_TRUE(ws().WriteFile("imports.tf", blocks));
    r = Cli({"plan", "-input=false", "-no-color", "-out=imports.plan"});
    if (r.exit_code != 0) {
      for (auto& [s, w] : WordsBySubject(r, imported)) failed[s] += "plan: " + w;
    } else {
      r = Cli({"show", "-json", "-no-color", "imports.plan"});
      const auto plan = nlohmann::json::parse(r.stdout_text, nullptr, false);
      size_t count = 0;
      for (const ImportChange& c : UnexpectedImportChanges(plan, count)) {
        const int s = SubjectOf(c.address);
        const std::string words = fmt::format("{}{}: {}, differing in {}\n", c.address, c.importing ? " imported" : "",
                                              c.actions, fmt::join(c.differing, ", "));
        for (size_t f : s >= 0 ? std::vector<size_t>{static_cast<size_t>(s)} : imported) failed[f] += words;
      }
      r = Cli({"apply", "-input=false", "-no-color", "imports.plan"});
      if (r.exit_code != 0) {
        for (auto& [s, w] : WordsBySubject(r, imported)) failed[s] += "apply: " + w;
      }
    }
    fs::remove(ws().dir() / "imports.tf");
    for (size_t s : imported) {
      if (failed.contains(s)) {
        Fail(s, "import", "*", failed[s]);
      } else {
        ++tally_["import"].held;
      }
    }
  }

  void Empties() {
    std::vector<std::vector<Edit>> per;
    for (size_t s = 0; s < subjects_.size(); ++s) {
      std::vector<Edit> edits;
      for (const auto& [name, a] : subjects_[s].description.attributes) {
        if (!a.optional) continue;
        if (const Override* o = OverrideOf(subjects_[s].example.type, "empty", name)) {
          edits.push_back({.subject = s, .attribute = name, .value = std::string(o->hcl)});
        } else if (const auto empty = EmptyValue(a)) {
          edits.push_back({.subject = s, .attribute = name, .value = *empty});
        }
      }
      per.push_back(edits);
    }
    Rounds("empty", per, true);
  }

  void DestroyAll() {
    WriteSubjects({});
    const RunResult r = Cli({"destroy", "-input=false", "-no-color", "-auto-approve"});
    std::map<size_t, std::string> failed;
    if (r.exit_code != 0) {
      // Not every error names its resource: each example is destroyed
      // alone, so that each failure names its own.
      for (size_t s = 0; s < subjects_.size(); ++s) {
        const RunResult one = Cli({"destroy", "-input=false", "-no-color", "-auto-approve",
                                   "-target=module." + subjects_[s].example.Module()});
        if (one.exit_code == 0) continue;
        for (auto& [f, w] : WordsBySubject(one, {s})) failed[f] += "destroy: " + w;
      }
    }
    const auto objects = Objects();
    for (size_t s = 0; s < subjects_.size(); ++s) {
      const Subject& subject = subjects_[s];
      ++tally_["destroy"].tried;
      if (!failed.contains(s) && !subject.record_path.empty() && objects.contains(subject.record_path) &&
          !subject.description.keeps_on_destroy && !KeptAfterDestroy(subject.example.type)) {
        failed[s] = fmt::format("{} is left on the platform: {}", subject.record_path,
                                objects.at(subject.record_path).dump().substr(0, 300));
      }
      if (failed.contains(s)) {
        Fail(s, "destroy", "*", failed[s]);
      } else {
        ++tally_["destroy"].held;
      }
    }
  }

  // Prints each finding (known or not) and each known fault that held;
  // fails the test for the findings not known.
  void Report() {
    std::set<const KnownFault*> matched;
    for (const Finding& f : findings_) {
      const KnownFault* k = Known(f);
      const std::string line = fmt::format("{} {} {} [{}]: {}", f.type, f.property, f.attribute, f.mode, Flat(f.words));
      if (k) {
        matched.insert(k);
        ++tally_[f.property].known;
        fmt::print("sweep: KNOWN FAULT {} ({})\n", line, k->why);
      } else {
        ADD_FAILURE() << "sweep: FAILS " << line;
      }
    }
    for (const KnownFault& k : kKnownFaults) {
      const std::string type(k.type);
      if (!swept_types_.contains(type) || matched.contains(&k)) continue;
      if (unsettled_.contains(type) && k.property != "settle") continue;
      if (k.mode == "terraform" ? !TerraformCLI() : (k.mode != "*" && k.mode != mode_)) continue;
      if (Shared(k.property) && !shared_here_) continue;
      fmt::print("sweep: {} {} {} [{}] holds: mended, remove from kKnownFaults\n", k.type, k.property, k.attribute, k.mode);
    }
    std::vector<std::string> figures;
    for (std::string_view p : kProperties) {
      const Tally& t = tally_[std::string(p)];
      figures.push_back(fmt::format("{} {}/{} hold ({} known{})", p, t.held, t.tried, t.known,
                                    t.skipped ? fmt::format(", {} left out", t.skipped) : ""));
      if (Shared(p) && !shared_here_) figures.back() = fmt::format("{} shared with the terse mode", p);
    }
    const std::string cli = TerraformCLI() ? "terraform" : "tofu";
    fmt::print("sweep summary [{} mode, {}, shard {}]: {} types swept, {} CLI runs; {}\n", mode_, cli, GetParam(),
               swept_, runs_, fmt::join(figures, "; "));
    // The figures for SweepFigures.Totals, which sums the shards.
    if (const char* dir = std::getenv("VELMORA_SWEEP_FIGURES"); dir != nullptr && *dir != '\0') {
      nlohmann::json figures_json = {{"mode", mode_}, {"cli", cli}, {"types", swept_}, {"runs", runs_},
                                     {"shared_here", shared_here_}};
      for (const auto& [p, t] : tally_) {
        figures_json["properties"][p] = {{"tried", t.tried}, {"held", t.held}, {"known", t.known}, {"skipped", t.skipped}};
      }
      std::error_code ec;
      fs::create_directories(dir, ec);
      EXPECT_TRUE(WriteTextFile(fs::path(dir) / fmt::format("{}-{}-{}.json", cli, mode_, GetParam()), figures_json.dump()));
    }
  }
};

TEST_P(TypeSweep, HoldsEveryProperty) {
  const auto all = ListExamples(fs::path(VELMORA_SOURCE_DIR) / "examples");
  ASSERT_TRUE(all) << all.error().Text();
  std::vector<Example> shard;
  std::vector<Example> resources;
  for (const Example& e : *all) {
    if (e.resource) resources.push_back(e);
  }
  for (size_t i = GetParam(); i < resources.size(); i += kSweepShards) shard.push_back(resources[i]);
  if (shard.empty()) GTEST_SKIP() << "no example falls in this shard";

  auto calls = WriteExampleModules(ws().dir(), shard);
  ASSERT_TRUE(calls) << calls.error().Text();
  for (const Example& example : shard) {
    Subject subject{.example = example};
    auto description = Describe(fs::path(VELMORA_SOURCE_DIR) / "codegen", example.type);
    ASSERT_TRUE(description) << description.error().Text();
    subject.description = std::move(*description);
    for (const auto& entry : fs::directory_iterator(ws().dir() / "modules" / example.Module())) {
      auto text = ReadText(entry.path());
      if (!text) continue;
      if (auto block = FindBlock(*text, example.type)) {
        subject.file = entry.path(), subject.baseline = *text, subject.block = *block;
        break;
      }
    }
    ASSERT_FALSE(subject.file.empty()) << example.type << ": no resource block of the type in its example";
    subject.address = example.Address(example.type + "." + subject.block.local);
    subjects_.push_back(std::move(subject));
  }
  for (const PlatformSeed& seed : kPlatformSeeds) {
    ASSERT_TRUE(fake().PutObject(seed.path, nlohmann::json::parse(seed.object)));
  }
  for (const auto& [path, object] : Objects()) seeded_.insert(path);
  ASSERT_TRUE(ws().WriteFile("main.tf", VelmoraRootModule("", *calls)));
  ws().SetEnv("VELMORA_ENDPOINT", fake().endpoint());
  ws().SetEnv("VELMORA_TOKEN", std::string(kVelmoraToken));
  ws().SetEnv("VELMORA_PROJECT", std::string(kProject));
  ++runs_;
  ASSERT_TRUE(Init());
  swept_ = subjects_.size();
  for (const Subject& s : subjects_) swept_types_.insert(s.example.type);

  Settle();
  Locate();
  Remove();
  if (shared_here_) {
    const auto changes = Changes();
    Rounds("change", changes, true);
    Drift(changes);
  }
  Import();
  Empties();
  DestroyAll();
  Report();
}

INSTANTIATE_TEST_SUITE_P(Sweep, TypeSweep, ::testing::Range(0, kSweepShards));

// The whole sweep's figures, per CLI and mode: the sums of the figures the
// shards left in VELMORA_SWEEP_FIGURES (ctest runs this after them all).
TEST(SweepFigures, Totals) {
  const char* dir = std::getenv("VELMORA_SWEEP_FIGURES");
  if (dir == nullptr || !fs::is_directory(dir)) GTEST_SKIP() << "no figures: VELMORA_SWEEP_FIGURES names no directory";
  std::map<std::string, nlohmann::json> totals;  // "<cli> <mode>"
  for (const auto& entry : fs::directory_iterator(dir)) {
    auto text = ReadText(entry.path());
    if (!text) continue;
    const auto shard = nlohmann::json::parse(*text, nullptr, false);
    if (shard.is_discarded()) continue;
    nlohmann::json& t = totals[shard.value("cli", "") + " " + shard.value("mode", "")];
    if (!t.is_object()) t = nlohmann::json::object();
    t["shards"] = t.value("shards", 0) + 1;
    t["types"] = t.value("types", 0) + shard.value("types", 0);
    t["runs"] = t.value("runs", 0) + shard.value("runs", 0);
    t["shared_here"] = shard.value("shared_here", false);
    const nlohmann::json properties = shard.value("properties", nlohmann::json::object());
    for (const auto& [p, f] : properties.items()) {
      nlohmann::json& sum = t[p];
      if (!sum.is_object()) sum = nlohmann::json::object();
      for (const char* k : {"tried", "held", "known", "skipped"}) sum[k] = sum.value(k, 0) + f.value(k, 0);
    }
  }
  if (totals.empty()) GTEST_SKIP() << "no shard left its figures in " << dir;
  for (const auto& [key, t] : totals) {
    std::vector<std::string> figures;
    for (std::string_view p : kProperties) {
      const nlohmann::json f = t.value(std::string(p), nlohmann::json::object());
      if (Shared(p) && !t.value("shared_here", false)) {
        figures.push_back(fmt::format("{} shared with the terse mode", p));
        continue;
      }
      figures.push_back(fmt::format("{} {}/{} hold ({} known, {} left out)", p, f.value("held", 0), f.value("tried", 0),
                                    f.value("known", 0), f.value("skipped", 0)));
    }
    fmt::print("sweep totals [{}]: {} shards, {} types swept, {} CLI runs; {}\n", key, t.value("shards", 0),
               t.value("types", 0), t.value("runs", 0), fmt::join(figures, "; "));
  }
}

}  // namespace
}  // namespace e2e
