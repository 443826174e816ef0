/*
 * Writes the C++ text of a generated Create whose new object is looked up in its parent's listing.
 * ListedCreateLines drives it: it asks CreatesListed, forms the API call, takes the opening from
 * CreateHeadLines, which embeds CreateCallOptions, and appends the settle step. That step calls
 * the FindListedMember that the listing header defines, so api.listing must be filled by then.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/text_lines.h"

namespace tfgen {

// Designated initializers must follow the declaration order of the struct, so the order of these
// appends matters. The noun is written in every case: parts before it end in a comma and parts
// after it start with one.
std::string CreateCallOptions(const ApiCall& c) {
  std::string call = "{";
  if (!c.what.empty()) call += fmt::format(".what = {}, ", CppString(c.what));
  if (!c.inputs.empty()) {
    call += fmt::format(".key = {}({}m), ", c.inputs, c.sealed_key ? "t.client, " : "");
  }
  call += fmt::format(".noun = {}", CppString(c.noun));
  if (c.keyed != "kDeterministic") call += fmt::format(", .keyed = common::KeyChoice::{}", c.keyed);
  if (c.status != 0) call += fmt::format(", .status = {}", c.status);
  if (!c.gone_text.empty()) call += fmt::format(", .gone = {}", CppString(c.gone_text));
  if (c.settle_failed) call += fmt::format(", .settle_failed = {}", CppString(*c.settle_failed));
  if (c.gone_tracked) call += ", .gone_answer = common::GoneAnswer::kTracked";
  call += "}";
  return call;
}

// Needs api.create set and its body named among api.bodies, as the search result is dereferenced
// directly. The text ends with the CreateUnderKey call still open, and the caller must close it.
std::vector<std::string> CreateHeadLines(const Api& api, const std::string& send) {
  const ApiCall& c = *api.create;
  const ApiBody& body = *std::ranges::find_if(api.bodies, [&](const ApiBody& b) { return b.name == c.body; });
  std::vector<std::string> head = {
      "  template <class Tools>",
      "  static auto Create(const Tools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {",
      fmt::format("    const ::gen::{} body = {}(m, diags);", body.type, body.function),
      fmt::format("    if (diags.HasError()) return common::CreatedObject<::gen::{}>{{}};", api.record),
      fmt::format("    return common::CreateUnderKey(t.client, t.logger, {},", CreateCallOptions(c)),
      "        [&](const ::gen::RequestEditorFn& editor) {",
      fmt::format("          return {};", send),
      "        },",
  };
  return head;
}

// A Create hook wins over settle: listed, and no create is generated then.
bool CreatesListed(const Api& api) { return api.create && api.create->listed_settle && !Hooked(api, "Create"); }

std::string ListedCreateLines(const Resource& r) {
  const Api& api = *r.api;
  if (!CreatesListed(api)) return "";
  const ApiCall& c = *api.create;
  const std::string path = PathArgs(c, "m");
  std::string o;
  auto line = LineTo(o);
  line("  // The new object is found among its parent's listing: one the listing");
  line("  // does not hold was the replay of an earlier create's, gone since.");
  for (const auto& l :
       CreateHeadLines(api, fmt::format("t.client.{}->{}WithResponse(ctx{}, body, {{editor}})", api.file, c.call, path))) {
    line(l);
  }
  line(fmt::format("        &::gen::{}Response::{}, [&](const ::gen::{}& made) {{", c.call, c.answer, api.record));
  line("          Model named = m;");
  // The match value is a model expression, so cutting "Id.ValueString()" at the dot leaves the
  // field Id, giving named.Id = StringValue::Known(made.Id). The lookup then compares against
  // values the answer supplied.
  for (const auto& [member, value] : api.listing->match) {
    const std::string field = value.substr(0, value.find('.'));
    line(fmt::format("          named.{} = tf::types::StringValue::Known(made.{});", field, member));
  }
  line("          return FindListedMember(t.client, ctx, static_cast<const Model&>(named));");
  line("        });");
  line("  }");
  return o;
}

}  // namespace tfgen
