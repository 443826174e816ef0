// The `statements` attribute of custom policies, custom roles and resource
// policies, and its two conversions: the planned list to the API's
// PolicyStatement records, and the API's records back to a state value.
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

// Attribute types of one statement and of its nested objects; each call
// builds a fresh map.
tf::types::AttrTypes statementObjectType();
tf::types::AttrTypes resourcesObjectType();
tf::types::AttrTypes principalsObjectType();
tf::types::AttrTypes conditionObjectType();

// A null list of statements (of the statement object type).
tf::types::ListValue nullStatements();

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

// The API's statements as a known list in the same order; absent members are
// null, an empty conditions list is null. On a framework error: a null list
// and the diagnostics.
tf::types::ListValue statementsAPIToTF(const std::vector<gen::PolicyStatement>& statements,
                                       tf::diag::Diagnostics& diags);
tf::types::ObjectValue resourcesAPIToTF(const std::optional<gen::StatementResources>& value,
                                        tf::diag::Diagnostics& diags);
tf::types::ObjectValue principalsAPIToTF(const std::optional<gen::StatementPrincipals>& value,
                                         tf::diag::Diagnostics& diags);
tf::types::ListValue conditionsAPIToTF(const std::optional<gen::List<gen::StatementCondition>>& value,
                                       tf::diag::Diagnostics& diags);
// Present strings as a known list of them (common::StringList); absent: a
// null list.
tf::types::ListValue stringSlicePtrToList(const std::optional<gen::List<std::string>>& values);

// `kept` (the planned value, or in a read the stored one) when it says what
// `from_api` says: the same statements once a configured empty `conditions`
// and null string elements, which the platform never echoes, are left out;
// else `from_api`.
tf::types::ListValue keepEquivalentStatements(const tf::types::ListValue& kept, tf::types::ListValue from_api);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_
