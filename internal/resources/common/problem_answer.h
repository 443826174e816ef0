// A problem-details answer of the platform (an error status whose body names
// the problem: its title, its detail and the errors of single request
// fields), read apart from the rest of the body: what a create whose answer
// may hold a secret shows of an error answer in place of the body, and the
// attributes at which a failed create's error is put.
//
//   if (auto p = common::ReadProblem(status, body)) text = common::ProblemText(status, *p);
//   common::AddAnswerError(state.Schema(), diags, "Create signing key", text, p->fields);
//
// Pure; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_PROBLEM_ANSWER_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_PROBLEM_ANSWER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "framework/tftypes/path.h"

namespace common {

// One entry of a problem's `errors`: the request field it names, as the API
// spells it ("ttl", "billingContact.email"), and what is wrong with it.
struct FieldProblem {
  std::string field;
  std::string message;
  bool operator==(const FieldProblem&) const = default;
};

struct ProblemAnswer {
  std::string title;
  std::string detail;
  std::vector<FieldProblem> fields;
};

// The problem that the body of an answer of `status` 400 or more holds: a
// JSON object with a text `title` or `detail`, or an `errors` list of
// {field, message}. Nullopt for any other status or body.
std::optional<ProblemAnswer> ReadProblem(int status, std::string_view body);

// "http <status>: <title>: <detail> (<field>: <message>; ...)", each part
// there only when the problem has it; nothing else of the body.
std::string ProblemText(int status, const ProblemAnswer& problem);

// The attribute a field error names in `schema`: the field's dotted parts,
// each in snake case ("billingContact.email" is billing_contact.email),
// when the schema has that attribute; nullopt otherwise (a field with an
// index, a field no attribute is named for, and a sensitive or write-only
// attribute or one inside such an attribute: the CLI quotes the line of the
// attribute an error is at, which may hold the secret).
std::optional<tf::tftypes::AttributePath> FieldAttribute(const tf::schema::Schema& schema, std::string_view field);

// The error `summary` with `text` as its detail, at each attribute that
// FieldAttribute finds for `fields` (once per attribute), or without a path
// when it finds none.
void AddAnswerError(const tf::schema::Schema& schema, tf::diag::Diagnostics& diags, const std::string& summary,
                    const std::string& text, const std::vector<FieldProblem>& fields);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_PROBLEM_ANSWER_H_
