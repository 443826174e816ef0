// What the two backup resources share: maps and lists between the API's
// records and the model. Both resources are the generated units of their
// descriptions (resource_backup_vault::NewResource,
// resource_backup_plan::NewResource), which import them too; no call changes
// a vault: every input replaces it.
#ifndef VELMORA_INTERNAL_RESOURCES_BACKUP_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_BACKUP_VALUES_H_

#include <optional>
#include <string>
#include <vector>

#include "api/gen/declarations.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_backup_vault.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"

namespace backup {

using backupVaultModel = resource_backup_vault::BackupVaultModel;

// A map attribute as a map of strings: none for null or unknown, an empty map
// for a known empty one. Conversion diagnostics are added to `diags`.
std::optional<gen::Map<std::string>> mapValue(const base::Context& ctx, const tf::types::MapValue& value,
                                              tf::diag::Diagnostics& diags);

// The attribute value for a map the API returned: an absent or empty map is
// null when `prior` is null or unknown and a known empty map when `prior` is
// known; anything else is the returned entries.
tf::types::MapValue mapToState(const base::Context& ctx, const gen::Map<std::string>& returned,
                               const tf::types::MapValue& prior, tf::diag::Diagnostics& diags);

// A list attribute as a list of strings: none for null or unknown; otherwise
// its string elements in order (null elements skipped), empty for a known
// empty list.
std::optional<gen::List<std::string>> stringListValue(const tf::types::ListValue& value);

// The attribute value for a list the API returned: an empty list is null when
// `prior` is null or unknown and a known empty list when `prior` is known; a
// list with the same members as a known `prior` keeps the prior's order (the
// platform keeps its own); anything else is the returned list in order.
tf::types::ListValue listToState(const base::Context& ctx, const std::vector<std::string>& returned,
                                 tf::diag::Diagnostics& diags, const tf::types::ListValue& prior);

}  // namespace backup

#endif  // VELMORA_INTERNAL_RESOURCES_BACKUP_VALUES_H_
