// velmora_s3_access_key: an object storage access key of a project, its
// identifier and its secret (which only the create's answer carries). A key
// cannot change: every input replaces it. The constructor is in
// objectstorage.h; the model and the steps are here for the tests.
#ifndef VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_ACCESS_KEY_H_
#define VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_ACCESS_KEY_H_

#include <optional>
#include <string>
#include <tuple>

#include "api/gen/objectstorage.gen.h"
#include "framework/schema/schema.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/velmoraclient/replay.h"

namespace objectstorage {

struct s3AccessKeyModel {
  tf::types::StringValue AccessKeyID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue DisplayName;
  tf::types::StringValue SecretAccessKey;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"access_key_id", &s3AccessKeyModel::AccessKeyID},
      tf::types::Field{"project_id", &s3AccessKeyModel::ProjectID},
      tf::types::Field{"display_name", &s3AccessKeyModel::DisplayName},
      tf::types::Field{"secret_access_key", &s3AccessKeyModel::SecretAccessKey}};
};

tf::schema::Schema s3AccessKeySchema();

// The key of a create: scope the project, fingerprint the display name
// ("" when none is set). Two keys of one project with the same display name
// are one key to this rule: give each its own name.
velmoraclient::IdempotentRequest accessKeyCreateRequest(const s3AccessKeyModel& plan);

// The text of a create answer without the key: the status and, only for
// a declared problem answer, its body. Any other body may hold the secret
// access key and is never shown.
std::string accessKeyCreateFailure(const gen::CreateS3AccessKeyResponse& answer);

// What a listing says of the key `model` names.
enum class listed {
  kFound,    // listed; `model`'s display name updated when the listing has one
  kMissing,  // a complete listing without it: the key is gone
  kUnsure,   // not in a truncated listing: it may be on a later page
};
listed findAccessKey(s3AccessKeyModel& model, const gen::S3AccessKeyList& list);

}  // namespace objectstorage

#endif  // VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_ACCESS_KEY_H_
