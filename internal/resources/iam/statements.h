// The `statements` attribute of custom policies, custom roles and resource
// policies: the planned list to the API's PolicyStatement records, and the
// rule that keeps a configured list the platform's answer says the same as.
// The answer's records become the state through each type's generated copy.
// Only the shape is checked here (and the closed vocabularies, by the
// schema's validators); every other rule is the platform's.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_

#include <optional>
#include <string>
#include <vector>

#include "api/gen/identity.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"

namespace iam {

// Reads of one attribute of an object's attribute map: a known string (else
// "" / absent); a known list's known string elements in order, nulls and
// unknowns skipped (else none / absent; a known list is present even when
// nothing is left of it).
std::string stmtString(const tf::types::AttrValues& attrs, const std::string& name);
std::optional<std::string> stmtStringPtr(const tf::types::AttrValues& attrs, const std::string& name);
std::vector<std::string> stmtStringList(const tf::types::AttrValues& attrs, const std::string& name);
std::optional<std::vector<std::string>> stmtStringListPtr(const tf::types::AttrValues& attrs,
                                                          const std::string& name);

// The planned list as the API's statements, in order. Null or unknown gives
// none. An element that is not an object gives "Internal" at
// statements[i] and no statements at all.
std::vector<gen::PolicyStatement> statementsTFToAPI(const tf::types::ListValue& statements,
                                                    tf::diag::Diagnostics& diags);
std::optional<gen::StatementResources> resourcesTFToAPI(const tf::types::AnyValue& value);
std::optional<gen::StatementPrincipals> principalsTFToAPI(const tf::types::AnyValue& value);
std::optional<std::vector<gen::StatementCondition>> conditionsTFToAPI(const tf::types::AnyValue& value);

// `kept` (the planned value, or in a read the stored one) when it says what
// `from_api` says: the same statements once a configured empty `conditions`
// and null string elements, which the platform never echoes, are left out;
// else `from_api`.
tf::types::ListValue keepEquivalentStatements(const tf::types::ListValue& kept, tf::types::ListValue from_api);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_
