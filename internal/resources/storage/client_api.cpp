// The one unit of the storage resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/storage/client_api.h"

#include <utility>

#include "api/gen/images.gen.h"
#include "api/gen/storage.gen.h"
#include "internal/resources/common/client_adapter.h"
#include "internal/resources/common/model_values.h"

namespace storage {
namespace {

// Turns calls on the narrow clientAPI into calls on the generated client, and supplies the
// function that puts such an adapter into a resource. A resource's Configure goes through
// ConfigureClient, which hands NewClientAdapter to the common helper as its factory; from then on
// a call on the resource's clientAPI pointer lands in a clientAdapter override and goes on to
// `inner_->API`. The overrides add no state, retries or status checks, so the caller gets the
// generated Result as it came. The class sits in an unnamed namespace, which leaves
// NewClientAdapter as the way for other units to obtain one.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // This one overrides a method that clientAPI inherits from common::volumeClient rather than one
  // it declares, so a signature change has to start there; `override` makes a mismatch a compile
  // error.
  base::Result<gen::GetVolumeResponse> GetVolumeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view volume_id, const Editors& editors) const override {
    // The two ids have the same type, so swapping them would still compile and would ask for a
    // volume under the wrong project. Keep the order project first, object second, here and in the
    // calls below.
    return inner_->API.GetVolumeWithResponse(ctx, project_id, volume_id, editors);
  }
  // The overrides leave out the `= {}` that clientAPI gives `editors`. Default arguments follow
  // the static type of the call, so callers holding a clientAPI may omit it, while a call on a
  // clientAdapter itself would have to pass it.
  base::Result<gen::CreateVolumeResponse> CreateVolumeWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateVolumeRequest& body, const Editors& editors) const override {
    return inner_->API.CreateVolumeWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::UpdateVolumeResponse> UpdateVolumeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view volume_id, const gen::UpdateVolumeRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateVolumeWithResponse(ctx, project_id, volume_id, body, editors);
  }
  base::Result<gen::DeleteVolumeResponse> DeleteVolumeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view volume_id, const Editors& editors) const override {
    return inner_->API.DeleteVolumeWithResponse(ctx, project_id, volume_id, editors);
  }
  base::Result<gen::ResizeVolumeResponse> ResizeVolumeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view volume_id, const gen::ResizeVolumeRequest& body, const Editors& editors) const override {
    return inner_->API.ResizeVolumeWithResponse(ctx, project_id, volume_id, body, editors);
  }
  base::Result<gen::AttachVolumeResponse> AttachVolumeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view volume_id, const gen::AttachVolumeRequest& body, const Editors& editors) const override {
    return inner_->API.AttachVolumeWithResponse(ctx, project_id, volume_id, body, editors);
  }
  base::Result<gen::DetachVolumeResponse> DetachVolumeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view volume_id, const Editors& editors) const override {
    return inner_->API.DetachVolumeWithResponse(ctx, project_id, volume_id, editors);
  }
  base::Result<gen::CreateSnapshotResponse> CreateSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateSnapshotRequest& body, const Editors& editors) const override {
    // Passing `editors` on matters for the awaited creates: createAwaited sends through
    // `post(editor)`, and this parameter is how such a per-request editor reaches the generated
    // client. Dropping it would compile and silently send the request without it.
    return inner_->API.CreateSnapshotWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetSnapshotResponse> GetSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view snapshot_id, const Editors& editors) const override {
    // An answer of 404 must not be turned into an error here. awaitState in create_wait.h reads
    // the status from the response to tell an object that is gone from a read that failed.
    return inner_->API.GetSnapshotWithResponse(ctx, project_id, snapshot_id, editors);
  }
  base::Result<gen::UpdateSnapshotResponse> UpdateSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view snapshot_id, const gen::UpdateSnapshotRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateSnapshotWithResponse(ctx, project_id, snapshot_id, body, editors);
  }
  base::Result<gen::DeleteSnapshotResponse> DeleteSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view snapshot_id, const Editors& editors) const override {
    return inner_->API.DeleteSnapshotWithResponse(ctx, project_id, snapshot_id, editors);
  }
  // Storage classes take no project id: the create has only its body, and the later calls address
  // the class by name.
  base::Result<gen::CreateStorageClassResponse> CreateStorageClassWithResponse(const base::Context& ctx, const gen::CreateStorageClassRequest& body, const Editors& editors) const override {
    return inner_->API.CreateStorageClassWithResponse(ctx, body, editors);
  }
  base::Result<gen::GetStorageClassResponse> GetStorageClassWithResponse(const base::Context& ctx, std::string_view storage_class_name, const Editors& editors) const override {
    return inner_->API.GetStorageClassWithResponse(ctx, storage_class_name, editors);
  }
  base::Result<gen::UpdateStorageClassResponse> UpdateStorageClassWithResponse(const base::Context& ctx, std::string_view storage_class_name, const gen::UpdateStorageClassRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateStorageClassWithResponse(ctx, storage_class_name, body, editors);
  }
  base::Result<gen::DeleteStorageClassResponse> DeleteStorageClassWithResponse(const base::Context& ctx, std::string_view storage_class_name, const Editors& editors) const override {
    return inner_->API.DeleteStorageClassWithResponse(ctx, storage_class_name, editors);
  }
  base::Result<gen::CreateImageFromSnapshotResponse> CreateImageFromSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateImageFromSnapshotRequest& body, const Editors& editors) const override {
    return inner_->API.CreateImageFromSnapshotWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetImageResponse> GetImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const Editors& editors) const override {
    return inner_->API.GetImageWithResponse(ctx, project_id, image_id, editors);
  }
  base::Result<gen::UpdateImageResponse> UpdateImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::UpdateImageRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateImageWithResponse(ctx, project_id, image_id, body, editors);
  }
  base::Result<gen::DeleteImageResponse> DeleteImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::DeleteImageParams* params, const Editors& editors) const override {
    // `params` goes on as the pointer it is, neither read nor replaced by a default, so a null
    // from the caller reaches the generated client as null.
    return inner_->API.DeleteImageWithResponse(ctx, project_id, image_id, params, editors);
  }
  base::Result<gen::CreateStoragePoolResponse> CreateStoragePoolWithResponse(const base::Context& ctx, const gen::CreateStoragePoolRequest& body, const Editors& editors) const override {
    return inner_->API.CreateStoragePoolWithResponse(ctx, body, editors);
  }
  base::Result<gen::GetStoragePoolResponse> GetStoragePoolWithResponse(const base::Context& ctx, std::string_view pool_id, const Editors& editors) const override {
    return inner_->API.GetStoragePoolWithResponse(ctx, pool_id, editors);
  }
  base::Result<gen::ExtendStoragePoolResponse> ExtendStoragePoolWithResponse(const base::Context& ctx, std::string_view pool_id, const gen::ExtendStoragePoolRequest& body, const Editors& editors) const override {
    return inner_->API.ExtendStoragePoolWithResponse(ctx, pool_id, body, editors);
  }
  base::Result<gen::ShrinkStoragePoolResponse> ShrinkStoragePoolWithResponse(const base::Context& ctx, std::string_view pool_id, const gen::ShrinkStoragePoolRequest& body, const Editors& editors) const override {
    return inner_->API.ShrinkStoragePoolWithResponse(ctx, pool_id, body, editors);
  }
  base::Result<gen::DeleteStoragePoolResponse> DeleteStoragePoolWithResponse(const base::Context& ctx, std::string_view pool_id, const Editors& editors) const override {
    return inner_->API.DeleteStoragePoolWithResponse(ctx, pool_id, editors);
  }
  base::Result<gen::GetNodeStorageIntentResponse> GetNodeStorageIntentWithResponse(const base::Context& ctx, std::string_view intent_id, const Editors& editors) const override {
    // The answer is a single read of the intent. Repeating it until a state is reached is the work
    // of awaitState, on the caller's side.
    return inner_->API.GetNodeStorageIntentWithResponse(ctx, intent_id, editors);
  }

};

}  // namespace

// Does not test `inner` for null, yet each operation dereferences it, so callers must pass a
// client that is set. The pointer is taken by value: an lvalue argument leaves the caller its own
// reference, a moved one gives it up.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  // The make_shared call is also where completeness is enforced: if clientAPI gains a pure virtual
  // operation without an override above, clientAdapter becomes abstract and this line stops
  // compiling.
  return std::make_shared<clientAdapter>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // The `common::` qualifier is needed, since the plain name would find this function, which takes
  // three arguments. `client` is passed by reference so that the helper can replace the resource's
  // own pointer, and the factory parameter keeps the helper free of any storage type.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

// The result is an optional holding its own integer, so it stays valid after `value` is gone and a
// request body can take it directly.
std::optional<std::int64_t> int64Ptr(const tf::types::Int64Value& value) {
  return common::OptionalInt64(value);
}

}  // namespace storage
