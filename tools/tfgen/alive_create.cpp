/*
 * Reads the judge of a create's `alive` and later writes the end of the generated create, which
 * reads the new object back and hands it to that judge. The checks of the first function are what
 * let the second use the create and the read's call without testing for them.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"
#include "tools/tfgen/text_lines.h"

namespace tfgen {

std::optional<std::string> ReadAliveCreate(const YAML::Node& n, const Api& api, ApiCall& c) {
  if (!n["alive"]) return std::nullopt;
  c.alive = ScalarText(n["alive"]);
  if (!IsAreaFunction(c.alive)) return "alive names the area's judge (secrets::secretAlive)";
  // read_back is taken from `c`, so the create's settle must have been read into it before this
  // call.
  if (!c.read_back) return "alive judges the object read back: settle: read_back";
  if (!api.read || api.read->call.empty()) return "alive reads back by the read's call: name it under read:";
  if (Hooked(api, "Create") || !c.accepted_helper.empty()) {
    return "alive judges the frame's own create, not a Create hook's or a helper's";
  }
  return std::nullopt;
}

std::string AliveSettleLines(const Resource& r, const std::string& read_args) {
  const Api& api = *r.api;
  const ApiCall& c = *api.create;
  const std::string& last = api.read->path.back();
  std::string o;
  auto line = LineTo(o);
  line(fmt::format("        &::gen::{}Response::{}, common::ReadBackAlive(", c.call, c.answer));
  // The read's path has to end in the object's id: its last entry, such as "Id.ValueString()", is
  // cut at the first dot to give the record's member, here &::gen::Thing::Id.
  line(fmt::format("            t.client, &::gen::{}::{},", api.record, last.substr(0, last.find('.'))));
  line("            [&](const std::string& id) {");
  line(fmt::format("              return t.client.{}->{}WithResponse(ctx{});", api.file, api.read->call, read_args));
  line("            },");
  line(fmt::format("            ::{}, m));", c.alive));
  return o;
}

}  // namespace tfgen
