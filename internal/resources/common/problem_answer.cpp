/*
 * Reads an error answer's JSON body into a ProblemAnswer, renders it as one line of text, and puts
 * the resulting error at the schema attributes its fields name. ReadProblem copies only the title,
 * the detail and the field entries, so nothing else of the body can reach ProblemText.
 * AddAnswerError relies on FieldAttribute to turn each API field name into a path or to decline
 * it.
 */
#include "internal/resources/common/problem_answer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/text.h"

namespace common {

namespace {

std::string TextMember(const nlohmann::json& doc, const char* name) {
  const auto it = doc.find(name);
  // A member that is missing or is not a string reads as empty, so callers test only for
  // emptiness.
  return it != doc.end() && it->is_string() ? std::string(base::TrimSpace(it->get<std::string>())) : std::string();
}

// "billingContact" as billing_contact; "" for a name that is no identifier.
std::string SnakeCase(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') {
      // Every capital after the start gets its own underscore: "serviceAccountId" becomes
      // "service_account_id", but "userID" becomes "user_i_d".
      if (!out.empty()) out += '_';
      out += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
      out += c;
    } else {
      return std::string();
    }
  }
  return out;
}

}  // namespace

std::optional<ProblemAnswer> ReadProblem(int status, std::string_view body) {
  if (status < 400) return std::nullopt;
  // With exceptions off, a body that does not parse gives a discarded value, which is not an
  // object, so plain text and an empty body end at the next check.
  const auto doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return std::nullopt;
  ProblemAnswer p{.title = TextMember(doc, "title"), .detail = TextMember(doc, "detail"), .fields = {}};
  if (const auto errors = doc.find("errors"); errors != doc.end() && errors->is_array()) {
    for (const auto& e : *errors) {
      if (!e.is_object()) continue;
      FieldProblem f{.field = TextMember(e, "field"), .message = TextMember(e, "message")};
      // An entry with neither text is dropped, so it cannot leave an empty item between the "; "
      // separators of ProblemText.
      if (!f.field.empty() || !f.message.empty()) p.fields.push_back(std::move(f));
    }
  }
  if (p.title.empty() && p.detail.empty() && p.fields.empty()) return std::nullopt;
  return p;
}

std::string ProblemText(int status, const ProblemAnswer& problem) {
  std::string text = "http " + std::to_string(status);
  for (const std::string* part : {&problem.title, &problem.detail}) {
    if (!part->empty()) text += ": " + *part;
  }
  if (!problem.fields.empty()) {
    text += " (";
    for (std::size_t i = 0; i < problem.fields.size(); ++i) {
      const FieldProblem& f = problem.fields[i];
      if (i > 0) text += "; ";
      text += f.field.empty() ? f.message : f.message.empty() ? f.field : f.field + ": " + f.message;
    }
    text += ")";
  }
  return text;
}

std::optional<tf::tftypes::AttributePath> FieldAttribute(const tf::schema::Schema& schema, std::string_view field) {
  if (field.empty()) return std::nullopt;
  tf::tftypes::AttributePath path;
  for (std::string_view part : base::Split(field, ".")) {
    const std::string name = SnakeCase(part);
    // An index ends the search here: in "rules[0].port" the bracket makes SnakeCase return an
    // empty name.
    if (name.empty()) return std::nullopt;
    path = path.WithAttributeName(name);
  }
  const tf::schema::Attribute* attribute = schema.AttributeAtPath(path);
  if (attribute == nullptr) return std::nullopt;
  // The CLI quotes the configuration's line of the attribute an error is at:
  // never the line of a secret.
  const tf::schema::Attribute* top = schema.AttributeAtPath(tf::tftypes::AttributePath().WithAttributeName(
      SnakeCase(std::string_view(field).substr(0, field.find('.')))));
  // The top-level attribute is checked too, since a nested member may carry no mark of its own
  // while the object around it is sensitive.
  for (const tf::schema::Attribute* a : {attribute, top}) {
    if (a->IsSensitive() || a->IsWriteOnly()) return std::nullopt;
  }
  return path;
}

void AddAnswerError(const tf::schema::Schema& schema, tf::diag::Diagnostics& diags, const std::string& summary,
                    const std::string& text, const std::vector<FieldProblem>& fields) {
  std::vector<tf::tftypes::AttributePath> placed;
  for (const FieldProblem& f : fields) {
    auto at = FieldAttribute(schema, f.field);
    // Different spellings can meet at one path, as "billingContact" and "billing_contact" do, so
    // duplicates are found by path and not by field name.
    if (!at || std::find(placed.begin(), placed.end(), *at) != placed.end()) continue;
    diags.AddAttributeError(*at, summary, text);
    placed.push_back(std::move(*at));
  }
  // Reached with no fields at all or when none could be placed, so the failure is reported in
  // either case.
  if (placed.empty()) diags.AddError(summary, text);
}

}  // namespace common
