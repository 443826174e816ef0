/*
 * Carries `answer: none` on a create from the description to the generated code.
 * ReadRecordlessCreate checks the call and marks it recordless; RecordlessCreateLines looks at
 * that mark alone, so the reading has to come first.
 */
#include "tools/tfgen/recordless_create.h"

#include <fmt/format.h>

#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadRecordlessCreate(const Api& api, ApiCall& c) {
  if (c.answer != "none") return std::nullopt;
  if (Hooked(api, "Create") || c.call.empty()) return "answer: none is the frame's own create's: name its call";
  if (!c.body.empty() || !c.keyed.empty() || !c.noun.empty() || c.read_back || c.listed_settle ||
      !c.settle_by.empty() || !c.settle_helper.empty() || !c.accepted_helper.empty()) {
    return "answer: none sends the call alone: no body, key, noun, settle or wait beside it";
  }
  // The record's name becomes the template argument in `CreatedWithoutRecord<::gen::Thing>`, which
  // has no type to name without it.
  if (api.record.empty()) return "answer: none: the created object is the record's copy: name the record";
  c.recordless = true;
  return std::nullopt;
}

std::vector<std::string> RecordlessCreateLines(const Resource& r, const std::string& view,
                                               const std::string& path_args) {
  const Api& api = *r.api;
  if (!api.create || !api.create->recordless) return {};
  // `view` and the call are joined as they stand, as are ctx and `path_args`, so `view` ends in
  // `->` and `path_args` starts with its own comma.
  return {
      "  // The call answers no record: an empty one stands for the object made.",
      "  template <class Tools>",
      "  static auto Create(const Tools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {",
      fmt::format("    return common::CreatedWithoutRecord<::gen::{}>(t.client, {}{}WithResponse(ctx{}));", api.record,
                  view, api.create->call, path_args),
      "  }",
  };
}

}  // namespace tfgen
