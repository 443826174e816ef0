// The storage resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every storage resource holds a
// clientAPI, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes the area header that defines its records
// (volumes are in api/gen/images.gen.h). The adapter over the generated
// ClientWithResponses is the one unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_CLIENT_API_H_

#include <memory>
#include <optional>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_base.h"
#include "internal/resources/common/volume_size.h"

namespace storage {

// Defines the interface through which the storage resources reach the service, along with the
// functions that fill it and prepare integers for request bodies. A resource starts with a pointer
// to this interface, ConfigureClient sets it to an adapter over the provider's client, and the
// resource's operations then call through it, so Configure has to succeed before any of them is
// used. The operations are const because resources hold a pointer to const; a non-const addition
// could not be called through it. A new operation needs a declaration here and an override in
// clientAdapter, or the adapter can no longer be built.
class clientAPI : public common::volumeClient {
 public:
  using Editors = gen::RequestEditorFns;

  // Volumes (GetVolumeWithResponse comes with volumeClient).
  virtual base::Result<gen::CreateVolumeResponse> CreateVolumeWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           const gen::CreateVolumeRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  // The ids are views and the other arguments references, so what they point to must outlive the
  // call. The default `{}` for `editors` is a temporary that lasts until the end of the calling
  // expression, so an implementation must not keep a reference to it.
  virtual base::Result<gen::UpdateVolumeResponse> UpdateVolumeWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view volume_id,
                                                                           const gen::UpdateVolumeRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteVolumeResponse> DeleteVolumeWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view volume_id,
                                                                           const Editors& editors = {}) const = 0;
  // Has a body type of its own, distinct from UpdateVolumeRequest, so a resource that changes both
  // size and other fields makes two requests, and the first may have taken effect when the second
  // fails.
  virtual base::Result<gen::ResizeVolumeResponse> ResizeVolumeWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view volume_id,
                                                                           const gen::ResizeVolumeRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  // Takes the same two ids as the detach below, but what the volume is attached to travels in the
  // body.
  virtual base::Result<gen::AttachVolumeResponse> AttachVolumeWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view volume_id,
                                                                           const gen::AttachVolumeRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  // Has no body: the arguments name only the volume, not what it is attached to.
  virtual base::Result<gen::DetachVolumeResponse> DetachVolumeWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view volume_id,
                                                                           const Editors& editors = {}) const = 0;

  // Snapshots.
  virtual base::Result<gen::CreateSnapshotResponse> CreateSnapshotWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateSnapshotRequest& body,
      const Editors& editors = {}) const = 0;
  // Fits the `get` that createSnapshotAwaited polls with. A Result without an error is not yet a
  // success: the status and JSON200 still have to be looked at. With the target "available", a
  // record in that state ends the wait, "error" fails it, and any other state that is not a gone
  // state leads to another read. A 404 marks the snapshot as gone, after which the create is sent
  // once more under a fresh key.
  virtual base::Result<gen::GetSnapshotResponse> GetSnapshotWithResponse(const base::Context& ctx,
                                                                         std::string_view project_id,
                                                                         std::string_view snapshot_id,
                                                                         const Editors& editors = {}) const = 0;
  // Unlike the create, it names the snapshot in an argument of its own, next to a project id of
  // the same type; the compiler will not notice the two being exchanged.
  virtual base::Result<gen::UpdateSnapshotResponse> UpdateSnapshotWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view snapshot_id,
      const gen::UpdateSnapshotRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteSnapshotResponse> DeleteSnapshotWithResponse(const base::Context& ctx,
                                                                               std::string_view project_id,
                                                                               std::string_view snapshot_id,
                                                                               const Editors& editors = {}) const = 0;

  // Storage classes.
  virtual base::Result<gen::CreateStorageClassResponse> CreateStorageClassWithResponse(
      const base::Context& ctx, const gen::CreateStorageClassRequest& body, const Editors& editors = {}) const = 0;
  // The key is the class name and there is no project id, so a resource needs no project to read a
  // storage class.
  virtual base::Result<gen::GetStorageClassResponse> GetStorageClassWithResponse(
      const base::Context& ctx, std::string_view storage_class_name, const Editors& editors = {}) const = 0;
  // `storage_class_name` selects the class to change and is separate from `body`, so the caller
  // has to pass the name the class is already known by.
  virtual base::Result<gen::UpdateStorageClassResponse> UpdateStorageClassWithResponse(
      const base::Context& ctx, std::string_view storage_class_name, const gen::UpdateStorageClassRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteStorageClassResponse> DeleteStorageClassWithResponse(
      const base::Context& ctx, std::string_view storage_class_name, const Editors& editors = {}) const = 0;

  // Images promoted from snapshots.
  virtual base::Result<gen::CreateImageFromSnapshotResponse> CreateImageFromSnapshotWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateImageFromSnapshotRequest& body,
      const Editors& editors = {}) const = 0;
  // Polled by createImageAwaited with the id from the create's answer. The wait differs from the
  // snapshot's in its target: an image is finished at "active", so waiting for "available" here
  // would go past the finished state without noticing it.
  virtual base::Result<gen::GetImageResponse> GetImageWithResponse(const base::Context& ctx,
                                                                   std::string_view project_id,
                                                                   std::string_view image_id,
                                                                   const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateImageResponse> UpdateImageWithResponse(const base::Context& ctx,
                                                                         std::string_view project_id,
                                                                         std::string_view image_id,
                                                                         const gen::UpdateImageRequest& body,
                                                                         const Editors& editors = {}) const = 0;
  // `params` has no default and stands before `editors`, so each caller must pass it explicitly.
  // Being a pointer, it can be null, and the adapter forwards it without a check.
  virtual base::Result<gen::DeleteImageResponse> DeleteImageWithResponse(const base::Context& ctx,
                                                                         std::string_view project_id,
                                                                         std::string_view image_id,
                                                                         const gen::DeleteImageParams* params,
                                                                         const Editors& editors = {}) const = 0;

  // Storage pools and the node storage intents that carry out their changes.
  virtual base::Result<gen::CreateStoragePoolResponse> CreateStoragePoolWithResponse(
      const base::Context& ctx, const gen::CreateStoragePoolRequest& body, const Editors& editors = {}) const = 0;
  // Pools are addressed by their id alone, without a project, as are the extend, shrink and delete
  // calls that follow.
  virtual base::Result<gen::GetStoragePoolResponse> GetStoragePoolWithResponse(const base::Context& ctx,
                                                                               std::string_view pool_id,
                                                                               const Editors& editors = {}) const = 0;
  // Growing and shrinking are separate operations, so the caller must work out the direction of a
  // change before it calls. The two body types differ, which lets the compiler reject an extend
  // body given to the shrink call.
  virtual base::Result<gen::ExtendStoragePoolResponse> ExtendStoragePoolWithResponse(
      const base::Context& ctx, std::string_view pool_id, const gen::ExtendStoragePoolRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ShrinkStoragePoolResponse> ShrinkStoragePoolWithResponse(
      const base::Context& ctx, std::string_view pool_id, const gen::ShrinkStoragePoolRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteStoragePoolResponse> DeleteStoragePoolWithResponse(
      const base::Context& ctx, std::string_view pool_id, const Editors& editors = {}) const = 0;
  // Lets a resource follow an intent to its end with awaitState, which compares the record's state
  // with the target. The optional `gone` argument decides what a 404 means there: with it the wait
  // ends at once, without it an answer lacking a record just leads to the next read, until the
  // poll's own limits stop it.
  virtual base::Result<gen::GetNodeStorageIntentResponse> GetNodeStorageIntentWithResponse(
      const base::Context& ctx, std::string_view intent_id, const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every storage resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

// A known value as a present one for a request body; null or unknown: absent.
std::optional<std::int64_t> int64Ptr(const tf::types::Int64Value& value);

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_CLIENT_API_H_
