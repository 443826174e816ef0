// The four steps of a type's Frame, each a form of the table (forms.cpp):
// its checks, and its writer, which writes the step's summary and then the
// call of the first form that writes the step, or else the step's plain call.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/forms.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/text_lines.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {
namespace {

// The step's call as the first form of the table that writes it has it, or "".
std::string FormCall(const Resource& r, std::string_view step) {
  for (const Form& form : Forms()) {
    if (!form.call) continue;
    if (std::string lines = form.call(r, step); !lines.empty()) return lines;
  }
  return "";
}

std::string Summary(const char* name, const ApiCall& c) {
  return fmt::format("  static constexpr const char* {} = {};\n", name, CppString(c.summary));
}

}  // namespace

std::optional<std::string> CheckUpdateStep(const Resource&, const Api& api) {
  if (api.update && api.update->body.empty() && !StepHooked(api, "update")) return "update: name the body it sends";
  return std::nullopt;
}

std::optional<std::string> CheckCreateStep(const Resource&, const Api& api) {
  if (!api.create) return std::nullopt;
  const ApiCall& c = *api.create;
  if (!StepHooked(api, "create") && ((c.body.empty() && c.settle_by.empty()) || c.answer.empty() ||
                                     (c.noun.empty() && c.settle_helper.empty()) || c.keyed.empty())) {
    return "create: name its body, answer, noun and key";
  }
  if (c.read_back && !api.read) return "create: reads back by the read";
  // A create read back from the listing (listed_create.cpp) finds it by the listing's match.
  if (c.listed_settle && (!api.listing || StepHooked(api, "create"))) {
    return "create: settles among the read's listing: the read walks one";
  }
  return std::nullopt;
}

std::string ReadStepLines(const Resource& r) {
  const Api& api = *r.api;
  if (!api.read) return "";
  std::string o = Summary("kRead", *api.read);
  if (StepHooked(api, "read")) return o;
  if (std::string call = FormCall(r, "read"); !call.empty()) return o + call;
  auto line = LineTo(o);
  line("  template <class Tools>");
  line("  static auto Get(const Tools& t, const base::Context& ctx, const Model& m) {");
  line(fmt::format("    return {}{}WithResponse(ctx{});", ClientView(api), api.read->call, PathArgs(*api.read, "m")));
  line("  }");
  return o;
}

std::string DeleteStepLines(const Resource& r) {
  const Api& api = *r.api;
  if (!api.del) return "";
  const ApiCall& d = *api.del;
  std::string o = Summary("kDelete", d);
  auto line = LineTo(o);
  if (std::string call = StepHooked(api, "delete") ? "" : FormCall(r, "delete"); !call.empty()) {
    o += call;
  } else if (!StepHooked(api, "delete")) {
    line("  template <class Tools>");
    line("  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {");
    line(fmt::format("    return {}{}WithResponse(ctx{});", ClientView(api), d.call, CallArgs(d, "m")));
    line("  }");
  }
  if (!d.gone.empty() && !Hooked(api, "Gone")) line(fmt::format("  static constexpr auto Gone = {};", d.gone));
  return o;
}

std::string UpdateStepLines(const Resource& r) {
  const Api& api = *r.api;
  std::string o;
  auto line = LineTo(o);
  if (api.immutable) {
    line("  static constexpr bool kImmutable = true;");
    if (!api.immutable->empty()) {
      line(fmt::format("  static constexpr const char* kImmutableText = {};", CppString(*api.immutable)));
    }
  }
  if (api.update_writes_plan) line("  static constexpr bool kUpdateWritesPlan = true;");
  if (api.update_keeps_prior) line("  static constexpr bool kUpdateKeepsPrior = true;");
  if (!api.update) return o;
  const ApiCall& u = *api.update;
  o += Summary("kUpdate", u);
  if (Hooked(api, "Update")) return o;
  if (std::string call = FormCall(r, "update"); !call.empty()) return o + call;
  const ApiBody& body = BodyNamed(api, u.body);
  line("  template <class Tools>");
  line("  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model& prior,");
  line("                     tf::diag::Diagnostics& diags) {");
  // A body that does not convert is not sent: the frame ends the step on
  // the diagnostics, before it looks at the answer.
  line(fmt::format("    const ::gen::{} body = {}(plan{}, diags);", body.type, body.function,
                   body.with_prior ? ", prior" : ""));
  line(fmt::format("    using Answer = decltype({}{}WithResponse(ctx{}, body));", ClientView(api), u.call,
                   PathArgs(u, "prior")));
  line("    if (diags.HasError()) return Answer(base::Fail(\"the update's body does not convert\"));");
  line(fmt::format("    return {}{}WithResponse(ctx{}, body);", ClientView(api), u.call, PathArgs(u, "prior")));
  line("  }");
  return o;
}

std::string CreateStepLines(const Resource& r) {
  const Api& api = *r.api;
  if (!api.create) return "";
  const ApiCall& c = *api.create;
  std::string o = Summary("kCreate", c);
  auto line = LineTo(o);
  if (!c.project.empty()) line(fmt::format("  static constexpr auto kProject = &Model::{};", c.project));
  // A create read back from the listing is the ListedFrame's (listed_create.cpp).
  if (StepHooked(api, "create") || c.listed_settle) return o;
  if (std::string call = FormCall(r, "create"); !call.empty()) return o + call;
  const std::string send = fmt::format("{}{}WithResponse(ctx{}, body, {{editor}})", ClientView(api), c.call, PathArgs(c, "m"));
  for (const auto& l : CreateHeadLines(api, send)) line(l);
  if (!c.alive.empty()) {
    o += AliveSettleLines(r, PathArgs(*api.read, "m", "id"));
  } else if (c.read_back) {
    // The new object is read back by what names it last in the read's path
    // (its id, or its name), the record's field named as the model's.
    const std::string& last = api.read->path.back();
    line(fmt::format("        &::gen::{}Response::{}, common::ReadBackBy(t.client, &::gen::{}::{}, [&](const std::string& id) {{",
                     c.call, c.answer, api.record, last.substr(0, last.find('.'))));
    line(fmt::format("          return {}{}WithResponse(ctx{});", ClientView(api), api.read->call, PathArgs(*api.read, "m", "id")));
    line("        }));");
  } else {
    line(fmt::format("        &::gen::{}Response::{}, common::kAsAnswered);", c.call, c.answer));
  }
  line("  }");
  return o;
}

}  // namespace tfgen
