/*
 * Reads and checks the `stored:` part of a block's description, then writes the C++ text that
 * creates, reads and renews that block by calls of its own. ReadStoredBlock fills a StoredBlock
 * from the YAML, and ResolveStoredBlock turns its attribute names into model members. The emitters
 * paste those members in as they stand, so emitting must follow a successful resolve. The emitted
 * pieces also lean on each other: the settle calls CopyReadFields, and the frame lines name the
 * Stored and SyncCreatedWith functions of the block's field, which StoredBlockFunctions defines.
 */
#include "tools/tfgen/stored_block.h"

#include <set>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

// The keys of `n` are among `keys` and name every one of `required`.
std::optional<std::string> Keys(const YAML::Node& n, const std::string& where, const std::set<std::string>& keys,
                                const std::set<std::string>& required) {
  // A returned text is a refusal, nullopt an acceptance. Extra keys are looked for before missing
  // ones, so a misspelt `creatd` is reported as unknown and not as a missing `created`.
  if (!n.IsMap()) return fmt::format("{} is a mapping", where);
  for (const auto& kv : n) {
    if (!keys.contains(kv.first.Scalar())) return fmt::format("{}: unknown key {:?}", where, kv.first.Scalar());
  }
  for (const auto& key : required) {
    // A list counts as named here, even an empty one, because a path has no text of its own; Path
    // then refuses the empty list.
    if (ScalarText(n[key]).empty() && !(n[key] && n[key].IsSequence())) return fmt::format("{} names its {}", where, key);
  }
  return std::nullopt;
}

// Appends the entries without judging them. Whether they name string attributes can be told once
// the whole description is loaded, and ResolveStoredBlock checks it then.
std::optional<std::string> Path(const YAML::Node& n, const std::string& where, std::vector<std::string>& out) {
  if (!n.IsSequence() || n.size() == 0) return fmt::format("{}: path is a list of attributes", where);
  for (const auto& p : n) out.push_back(ScalarText(p));
  return std::nullopt;
}

// The member of the top-level string attribute `name`, or "".
std::string StringMember(const Resource& r, const std::string& name) {
  // A missing attribute and one of another kind both end in "", which ResolveStoredBlock turns
  // into a refusal: in the test's description `project_id` gives `ProjectId`, while `size`, an
  // int64, gives "".
  for (const auto& a : r.attributes) {
    if (a.name == name && a.kind == Kind::kString) return a.field;
  }
  return "";
}

// The text starts with a comma so that it can follow `ctx` directly, and an empty path adds
// nothing. {"ProjectId", "Id"} with m = "prior" gives `, prior.ProjectId.ValueString(),
// prior.Id.ValueString()`. The path must hold resolved members, not attribute names.
std::string Args(const std::vector<std::string>& path, const std::string& m) {
  std::string out;
  for (const auto& p : path) out += fmt::format(", {}.{}.ValueString()", m, p);
  return out;
}

// `pair` is an index into r.pairs cast to unsigned, so the attribute must have one; a negative
// value would index far out of range.
std::string BlockValue(const Resource& r, const Attribute& a) {
  return r.pairs[static_cast<std::size_t>(a.pair)].name + "Value";
}

}  // namespace

std::optional<std::string> ReadStoredBlock(const YAML::Node& stored, Attribute& a) {
  const std::string where = "alone: stored";
  // `read` and `new` are mappings, neither a text nor a list, so Keys cannot require them: it lets
  // them through, and their presence is tested on its own.
  if (auto refused = Keys(stored, where, {"created", "read", "new"}, {"created"})) return refused;
  if (!stored["read"] || !stored["new"]) return fmt::format("{} names its read and new calls", where);
  const YAML::Node read = stored["read"], made = stored["new"];
  if (auto refused = Keys(read, where + ": read", {"call", "path", "summary"}, {"call", "path", "summary"})) {
    return refused;
  }
  if (auto refused = Keys(made, where + ": new", {"call", "path", "summary", "answer", "id"},
                          {"call", "path", "summary", "answer", "id"})) {
    return refused;
  }
  // Filled apart from the attribute and attached last, so a refused path leaves a.api->stored as
  // it was. `a.api` itself must already be set.
  auto s = std::make_shared<StoredBlock>();
  s->created = ScalarText(stored["created"]);
  s->read_call = ScalarText(read["call"]);
  s->read_summary = ScalarText(read["summary"]);
  if (auto refused = Path(read["path"], where + ": read", s->read_path)) return refused;
  s->new_call = ScalarText(made["call"]);
  s->new_summary = ScalarText(made["summary"]);
  s->new_answer = ScalarText(made["answer"]);
  s->id = ScalarText(made["id"]);
  if (auto refused = Path(made["path"], where + ": new", s->new_path)) return refused;
  a.api->stored = std::move(s);
  return std::nullopt;
}

// Overwrites names with members in place, so it runs once per resource: a second pass would look
// for an attribute called `ProjectId` and refuse it.
std::optional<std::string> ResolveStoredBlock(Resource& r) {
  for (auto& a : r.attributes) {
    if (!a.api || !a.api->stored) continue;
    StoredBlock& s = *a.api->stored;
    const std::string where = fmt::format("attribute {}: api: alone: stored", a.name);
    for (auto* path : {&s.read_path, &s.new_path}) {
      for (auto& p : *path) {
        const std::string member = StringMember(r, p);
        if (member.empty()) return fmt::format("{}: {:?} in a path is not a top-level string attribute", where, p);
        p = member;
      }
    }
    const std::string id = StringMember(r, s.id);
    if (id.empty()) return fmt::format("{}: new: id {:?} is not a top-level string attribute", where, s.id);
    s.id = id;
    const Api& api = *r.api;
    // StoredBlockSettleLines writes a settle that takes the plain read-back's place, so a create
    // that settles in another way is refused. That settle also dereferences r.api->read, which
    // CheckCreateStep demands of a create with read_back.
    if (!api.create || !api.create->read_back || api.create->keep_answer || !api.create->alive.empty()) {
      return fmt::format("{}: the type's create reads its object back: create: {{..., settle: read_back}}", where);
    }
    // StoredBlockFrameLines defines the last three as Frame members, and the Create step carries
    // the settle written here, so a hook on one of them would claim a step that is already taken.
    for (const char* step : {"Create", "SyncCreated", "AfterRead", "AfterUpdate"}) {
      if (Hooked(api, step)) return fmt::format("{}: gives the {} step, which a hook takes too", where, step);
    }
    // A changed block is sent from AfterUpdate, which follows the update's copy, so there has to
    // be an update with a call.
    if (!api.update || api.update->call.empty()) return fmt::format("{}: the type updates by a call of its own", where);
  }
  return std::nullopt;
}

// The pointer leads into r.attributes: it holds while that vector is unchanged, and
// StoredBlockFunctions compares it by address.
const Attribute* StoredBlockOf(const Resource& r) {
  for (const auto& a : r.attributes) {
    if (a.api && a.api->stored) return &a;
  }
  return nullptr;
}

std::string StoredBlockFunctions(const Resource& r) {
  const Attribute* a = StoredBlockOf(r);
  if (a == nullptr) return "";
  const StoredBlock& s = *a->api->stored;
  const std::string value = BlockValue(r, *a);
  const std::string model = r.camel + "Model";
  std::string o;
  o += fmt::format("\n// The `{}` block from a stored gen::{}, with `prior` (the plan's or the state's\n", a->name,
                   a->api->alone_record);
  o += "// block) deciding what the members' rules keep; a record that does not convert\n";
  o += "// gives a null block, beside its errors.\n";
  o += fmt::format("inline {0} Stored{1}(const ::gen::{2}& r, const {0}& prior, tf::diag::Diagnostics& diags) {{\n",
                   value, a->field, a->api->alone_record);
  // The written function gathers its errors in a list of its own first, so that errors already in
  // `diags` from an earlier step do not empty a block that converts.
  o += "  tf::diag::Diagnostics local;\n";
  o += fmt::format("  {0} got = Read{1}(tf::types::Known(prior) ? prior : {0}(), r, local);\n", value, a->field);
  o += "  diags.Append(local);\n";
  o += fmt::format("  if (local.HasError()) return {}();\n", value);
  o += "  return got;\n}\n";
  o += fmt::format("\n// The fields the copy reads, from `from` onto `to`: gen::{} and gen::{} share them.\n",
                   r.api->record, s.created);
  o += "template <class To, class From>\n";
  o += "void CopyReadFields(To& to, const From& from) {\n";
  std::set<std::string> copied;
  for (const auto& b : r.attributes) {
    // The block is left out because CopyReadFields also lays the read-back over the create's
    // answer, where the block must stay the answer's.
    if (!b.api || b.api->read.empty() || &b == a) continue;
    // Whole members are copied, each once: a dotted member is cut to its first part, so two
    // attributes under `Spec` give a single `to.Spec = from.Spec;`.
    const std::string member = b.api->member.substr(0, b.api->member.find('.'));
    if (copied.insert(member).second) o += fmt::format("  to.{0} = from.{0};\n", member);
  }
  o += "}\n";
  o += fmt::format("\n// The created object copied in, its `{}` as the block.\n", a->name);
  o += fmt::format("inline void SyncCreatedWith{}({}& m, const ::gen::{}& made, tf::diag::Diagnostics& diags) {{\n",
                   a->field, model, s.created);
  // Sync is given the type's own record, so the answer's shared fields pass through a fresh one
  // first.
  o += fmt::format("  ::gen::{} r;\n", r.api->record);
  o += "  CopyReadFields(r, made);\n";
  o += "  Sync(m, r, diags);\n";
  o += fmt::format("  {} block = Stored{}(made.{}, m.{}, diags);\n", value, a->field, a->api->member, a->field);
  // This tests the shared list, unlike the Stored function, so an error from Sync or from before
  // the call also keeps the new block out of the model.
  o += fmt::format("  if (!diags.HasError()) m.{} = block;\n", a->field);
  o += "}\n";
  return o;
}

std::vector<std::string> StoredBlockHead(const Resource& r, std::vector<std::string> head) {
  const Attribute* a = StoredBlockOf(r);
  if (a == nullptr) return head;
  for (auto& l : head) {
    // The head's early return has to name the same record as the settle's lambda. The exact text
    // is matched: `common::CreatedObject<::gen::Thing>{}` becomes
    // `common::CreatedObject<::gen::ThingWithVersion>{}`, and a line without it passes unchanged.
    const std::string made = fmt::format("common::CreatedObject<::gen::{}>{{}}", r.api->record);
    if (const auto at = l.find(made); at != std::string::npos) {
      l.replace(at, made.size(), fmt::format("common::CreatedObject<::gen::{}>{{}}", a->api->stored->created));
    }
  }
  return head;
}

std::string StoredBlockSettleLines(const Resource& r) {
  const Attribute* a = StoredBlockOf(r);
  if (a == nullptr) return "";
  const StoredBlock& s = *a->api->stored;
  const ApiCall& c = *r.api->create;
  const ApiCall& read = *r.api->read;
  // back() needs a read path of at least one part.
  const std::string& last = read.path.back();
  std::string args;
  // The leading parts come from the model and the last from the answer, which names the new
  // object: ProjectId.ValueString() and Id.ValueString() give `, m.ProjectId.ValueString(),
  // made.Id`.
  for (std::size_t i = 0; i + 1 < read.path.size(); ++i) args += fmt::format(", m.{}", read.path[i]);
  args += fmt::format(", made.{}", last.substr(0, last.find('.')));
  std::string o;
  o += fmt::format("        &::gen::{}Response::{}, [&](const ::gen::{}& made) -> common::Settled<::gen::{}> {{\n",
                   c.call, c.answer, s.created, s.created);
  o += fmt::format("          // The read-back holds the object as it stands, not its `{}`: the block is\n",
                   a->name);
  o += "          // the answer's.\n";
  o += fmt::format("          auto now = common::LiveRecord(t.client, t.client.{}->{}WithResponse(ctx{}),\n",
                   r.api->file, read.call, args);
  o += "                                        [](const auto& got) { return !common::InGoneState(got); });\n";
  // The written lambda has three ends: a failed read is passed on as its error, no live object
  // gives an empty optional, and otherwise the answer is copied and the read's fields are laid
  // over it.
  o += "          if (!now) return std::unexpected(std::move(now.error()));\n";
  o += fmt::format("          if (!*now) return std::optional<::gen::{}>();\n", s.created);
  o += fmt::format("          ::gen::{} out = made;\n", s.created);
  o += "          CopyReadFields(out, **now);\n";
  o += "          return out;\n";
  o += "        });\n";
  return o;
}

std::string StoredBlockFrameLines(const Resource& r) {
  const Attribute* a = StoredBlockOf(r);
  if (a == nullptr) return "";
  const StoredBlock& s = *a->api->stored;
  const std::string& f = a->field;
  std::string o;
  o += fmt::format("  static constexpr auto SyncCreated = SyncCreatedWith{};\n", f);
  o += "  // After the read's copy: a model without a known block (an import) reads the\n";
  o += "  // current one.\n";
  o += "  static void AfterRead(const common::frameTools& t, const base::Context& ctx, Model& m,\n";
  o += "                        tf::diag::Diagnostics& diags) {\n";
  // A known block returns before the call, so a read of such a model sends no request for the
  // block.
  o += fmt::format("    if (tf::types::Known(m.{})) return;\n", f);
  o += fmt::format("    auto got = t.client.{}->{}WithResponse(ctx{});\n", r.api->file, s.read_call,
                   Args(s.read_path, "m"));
  o += fmt::format("    const auto* stored = common::Record(t.client, got, {}, diags);\n", CppString(s.read_summary));
  o += fmt::format("    if (stored != nullptr) m.{0} = Stored{0}(*stored, m.{0}, diags);\n", f);
  o += "  }\n";
  o += "  // After the update's copy: a changed block is sent as a new one, whose id the\n";
  o += "  // state takes; an unchanged one stays as the state holds it.\n";
  o += "  static void AfterUpdate(const common::frameTools& t, const base::Context& ctx, Model& plan,\n";
  o += "                          const Model& prior, tf::diag::Diagnostics& diags) {\n";
  o += fmt::format("    if (plan.{0}.Equal(prior.{0})) {{\n", f);
  o += fmt::format("      plan.{0} = prior.{0};\n", f);
  o += "      return;\n";
  o += "    }\n";
  // Conversion comes before the call, and the check after it sees the whole list, so an error left
  // by an earlier step also stops the new block from being sent.
  o += fmt::format("    const ::gen::{} body = {}Body(plan.{}, diags);\n", a->api->alone_body, f, f);
  o += "    if (diags.HasError()) return;\n";
  o += fmt::format("    auto got = t.client.{}->{}WithResponse(ctx{}, body);\n", r.api->file, s.new_call,
                   Args(s.new_path, "prior"));
  o += fmt::format("    const auto* made = common::Record(t.client, got, &::gen::{}Response::{}, {}, diags);\n",
                   s.new_call, s.new_answer, CppString(s.new_summary));
  o += "    if (made == nullptr) return;\n";
  o += fmt::format("    plan.{0} = Stored{0}(*made, plan.{0}, diags);\n", f);
  // Set even when the new block did not convert and became null, since the call has already made
  // the object. The value is the answer's `Id`, whichever attribute takes it.
  o += fmt::format("    plan.{} = tf::types::StringValue::Known(made->Id);\n", s.id);
  o += "  }\n";
  return o;
}

}  // namespace tfgen
