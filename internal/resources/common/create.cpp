/*
 * Holds the parts of a create that depend on neither the client nor the record type: the texts of
 * its errors, the test for a replayed answer, and the verdict on whether a replayed object may be
 * kept. The templates in the header call these functions while they send and settle a create, and
 * again when they write its result. For the verdict, the plan is compared with the object's copy
 * as state values, and the outcome goes out as one warning or one error. Nothing is stored between
 * calls.
 */
#include "internal/resources/common/create.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "base/http/http.h"
#include "base/text.h"
#include "framework/tftypes/value.h"

namespace common::create_internal {

// Only the first "{id}" of the call's own text is replaced. With noun "volume" and id "v1", the
// text AwaitedCreateCall sets becomes "volume v1 is gone after its create". The default text does
// not show the id.
std::string GoneText(const CreateCall& call, std::string_view id) {
  if (call.gone.empty()) {
    return "the " + call.noun + " the create answered with is gone: it reads as not found or deleted";
  }
  std::string text = call.gone;
  constexpr std::string_view kId = "{id}";
  if (const auto at = text.find(kId); at != std::string::npos) text.replace(at, kId.size(), id);
  return text;
}

// A prefix that is set but empty differs from none: AwaitedCreateCall sets an empty one, so the
// wait's error stands alone, while nullopt brings in the default wording.
std::string SettleFailedText(const CreateCall& call, const base::Error& error) {
  if (call.settle_failed) return *call.settle_failed + error.Text();
  return "read the " + call.noun + " back after its create: " + error.Text();
}

// The body reaches the text only through the problem ReadProblem finds in it. Without one, just
// the status and the noun are given.
std::string WithheldText(const CreateCall& call, int status, std::string_view body) {
  if (auto problem = ReadProblem(status, body)) return ProblemText(status, *problem);
  return "http " + std::to_string(status) + ": an answer without the " + call.noun +
         " (not shown: it may hold a secret)";
}

gen::RequestEditorFn ClientKeyEditor() {
  // Leaves the key the client-wide editor set, a new random one per request.
  return [](const base::Context&, base::http::Request&) -> base::Status { return {}; };
}

bool ReplayedHeader(const gen::ResponseRecord& answer) {
  if (!answer.HTTPResponse) return false;
  std::string said(base::TrimSpace(answer.HTTPResponse->header.Get("Idempotent-Replayed")));
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF. With the trim above, " True " counts as "true".
  std::ranges::transform(said, said.begin(), [](unsigned char c) { return std::tolower(c); });
  return said == "true";
}

std::string TakenText(const CreateCall& call, const std::string& earlier) {
  return fmt::format(
      "another resource of this configuration already created {} {} with the same identifying inputs, and the "
      "platform answers this create with that object: give each resource a distinct name",
      call.noun, earlier.empty() ? std::string("(its id not shown in the answer)") : earlier);
}

namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

// True when `got` holds every known value of `planned`: a wholly known one
// exactly, an object, list or map with unknowns inside member by member; a
// set with unknowns inside cannot be matched element by element and holds.
bool holds(const Value& planned, const Value& got) {
  // The plan leaves this value open, so whatever the platform chose fits.
  if (planned.IsUnknown()) return true;
  // A planned null is compared here too, so a value the platform filled in where the plan has null
  // does not match.
  if (planned.IsWhollyKnown()) return planned == got;
  // From here `planned` is a container with unknowns inside, so `got` must have members to compare
  // before they are read.
  if (!got.IsKnown() || got.IsNull()) return false;
  switch (planned.type().kind()) {
    case Type::Kind::Object:
      for (const auto& [name, member] : planned.Attributes()) {
        if (!holds(member, got.Attribute(name))) return false;
      }
      return true;
    case Type::Kind::List:
    case Type::Kind::Tuple: {
      const auto& want = planned.Elements();
      const auto& have = got.Elements();
      // Equal sizes keep have[i] in range. A planned [1, unknown] is held by [1, 7], but not by
      // [2, 7] or [1].
      if (want.size() != have.size()) return false;
      for (size_t i = 0; i < want.size(); ++i) {
        if (!holds(want[i], have[i])) return false;
      }
      return true;
    }
    case Type::Kind::Map: {
      const auto& want = planned.MapElements();
      const auto& have = got.MapElements();
      // With equal sizes and every planned key found below, `got` can have no extra key.
      if (want.size() != have.size()) return false;
      for (const auto& [key, member] : want) {
        const auto at = have.find(key);
        if (at == have.end() || !holds(member, at->second)) return false;
      }
      return true;
    }
    default:
      return true;
  }
}

// The import identifier of the object whose state is `got`, in `form`.
std::string importID(const Value& got, const ReplayedObject& replayed, const ImportForm& form) {
  std::string id;
  // Project "p1" and id "v9" give "p1/v9"; without a project the result is "v9", and a missing id
  // shows as "<id>".
  if (form.parts.empty()) {
    const Value project = got.Attribute("project_id");
    if (project.IsKnown() && !project.IsNull() && !project.AsString().empty()) id = project.AsString() + "/";
    return id + (replayed.id.empty() ? "<id>" : replayed.id);
  }
  for (const std::string& part : form.parts) {
    if (!id.empty()) id += "/";
    id += got.Attribute(part).AsString();
  }
  return id;
}

}  // namespace

// Reports through `diags` and returns whether the object may be kept. On false, WriteCreated
// returns before it sets the state, which the error text relies on when it says nothing was
// written.
bool TakesReplayed(const Value& planned, const Value& got, const ReplayedObject& replayed, const ImportForm& form,
                   const std::string& summary, tf::diag::Diagnostics& diags) {
  std::vector<std::string> unheld;
  // The loop does not stop at the first mismatch, so that the error can name every attribute that
  // differs.
  for (const auto& [name, value] : planned.Attributes()) {
    if (!holds(value, got.Attribute(name))) unheld.push_back(name);
  }
  const std::string object = replayed.id.empty() ? replayed.noun : replayed.noun + " " + replayed.id;
  // The CLI alone knows the resource's address; the type is the provider's.
  const std::string address = form.type.empty() ? std::string("<address>") : form.type + ".<name>";
  const std::string made = replayed.made_at.empty() ? std::string() : " (made at " + replayed.made_at + ")";
  if (unheld.empty()) {
    // A warning rather than an error, since WriteCreated treats any error in the diagnostics as a
    // reason not to keep a replayed object.
    diags.AddWarning(
        "Existing " + replayed.noun + " taken",
        fmt::format("The platform answered this create with {}{}: the replay of the answer to an earlier create "
                    "with the same identifying inputs, this configuration's whose answer was lost or another "
                    "configuration's. It holds every value this configuration sets, so this resource now manages "
                    "it. If another configuration manages it, remove it from this state with `terraform state rm "
                    "{}` (which deletes nothing) and give this resource a distinct name: a destroy here would "
                    "delete the other configuration's {}.",
                    object, made, address, replayed.noun));
    return true;
  }
  std::string names;
  for (const std::string& name : unheld) names += (names.empty() ? "" : ", ") + name;
  diags.AddError(
      summary,
      fmt::format("The platform answered this create with {}{}: the replay of the answer to an earlier create "
                  "with the same identifying inputs, and it does not hold what this configuration sets for {}, so "
                  "another configuration manages it or it was changed since. Nothing was written to the state. "
                  "Give this resource a distinct name, or manage that {} here by importing it: terraform import {} {}",
                  object, made, names, replayed.noun, address, importID(got, replayed, form)));
  return false;
}

}  // namespace common::create_internal
