/*
 * Holds the behaviour of the image resource that needs more than a field copy: the checks on a
 * configuration, the architecture default, create, update, delete and import. Create picks its
 * request and its key by the source, waits for the image, and for a capture may send an extra
 * update for the OS fields. Create and update then meet in applyLifecycle, which moves visibility,
 * deprecation and disabling towards the plan and returns the last image answered. syncImageState
 * turns that image into the model just before the state is set, so the state shows what the
 * platform holds even when a step failed.
 */
#include "internal/resources/images/image.h"

#include <memory>
#include <optional>
#include <vector>

#include "api/gen/compute.api.gen.h"
#include "api/gen/compute.gen.h"
#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "codegen/generated/resource_compute_image_api.h"
#include "framework/planmodifier/planmodifier.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/image_delete.h"
#include "internal/resources/common/elements_text.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/project_scoped_id.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/images/values.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/replay_create.h"

namespace images {

namespace pm = tf::planmodifier;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

AttributePath At(const char* name) { return AttributePath().WithAttributeName(name); }

// The architecture's default. On the snapshot path an unconfigured
// architecture is "amd64". An instance capture takes the instance's, which
// the plan cannot know: unconfigured on that path it is planned unknown on
// create and as the state holds it after. (A static default would plan
// "amd64" there, which an arm64 capture contradicts after apply and every
// later plan would replace.)
class defaultArchitecture final : public pm::Modifier {
 public:
  std::string Description() const override {
    return "Defaults to amd64; an instance capture's architecture is the instance's.";
  }
  void PlanModify(const base::Context&, const pm::Request& req, pm::Response& resp) const override {
    // A configured architecture stays as it is, an unknown one too, since unknown is not null.
    // Without a configuration there is no source to decide by, so the plan is left alone.
    if (!req.config_value.IsNull() || req.config == nullptr || req.config->Raw().IsNull()) return;
    // A source_instance_id known only after apply is not null, so it counts as a capture. Planning
    // "amd64" for it could be contradicted once the instance is known.
    if (req.config->Raw().Attribute("source_instance_id").IsNull()) {
      resp.plan_value = tf::tftypes::Value::String("amd64");
    } else if (req.state != nullptr && !req.state->Raw().IsNull()) {
      // Repeating the state's value keeps the attribute free of a difference: a capture recorded
      // as "arm64" is planned as "arm64" again.
      resp.plan_value = req.state_value;
    } else {
      resp.plan_value = tf::tftypes::Value::Unknown(tf::tftypes::Type::String());
    }
  }
};

}  // namespace

tf::schema::Schema imageSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_compute_image::ComputeImageResourceSchema(ctx);
  common::PlanFirst(s, "architecture", std::make_shared<defaultArchitecture>());
  return s;
}

void validateImageConfig(const imageModel& config, tf::diag::Diagnostics& diags) {
  // Unknown counts as set for both sources: a reference to something not yet created satisfies the
  // missing-source rule and takes part in the conflict rule. The rules below do not stop at the
  // first error, so one run can report several.
  const bool snapshot = !config.SourceSnapshotId.IsNull();
  const bool instance = !config.SourceInstanceId.IsNull();
  if (!snapshot && !instance) {
    diags.AddError("Missing source", "one of source_snapshot_id or source_instance_id is required.");
  }
  if (snapshot && instance) {
    diags.AddAttributeError(At("source_instance_id"), "Conflicting sources",
                            "source_snapshot_id and source_instance_id are mutually exclusive.");
  }
  // An unknown list counts as mappings and a known empty one does not. Elements is read only once
  // the list is neither null nor unknown.
  const bool mappings = !config.BlockDeviceMapping.IsNull() &&
                        (config.BlockDeviceMapping.IsUnknown() || !config.BlockDeviceMapping.Elements().empty());
  // Only a known true is an instance option in use; no_reboot = false beside a snapshot passes.
  const bool no_reboot = !config.NoReboot.IsNull() && !config.NoReboot.IsUnknown() && config.NoReboot.ValueBool();
  if (snapshot && (mappings || no_reboot)) {
    diags.AddAttributeError(At("source_snapshot_id"), "Instance-only options",
                            "no_reboot and block_device_mapping apply to source_instance_id only.");
  }
  // An unknown time cannot be checked yet. applyLifecycle parses the text again at apply and
  // reports a bad one there.
  if (!config.DeprecateAt.IsNull() && !config.DeprecateAt.IsUnknown()) {
    if (auto parsed = gen::ParseTime(config.DeprecateAt.ValueString()); !parsed) {
      diags.AddAttributeError(At("deprecate_at"), "Invalid time",
                              "want RFC3339, e.g. 2026-12-31T00:00:00Z: " + parsed.error().Text());
    }
  }
}

common::IdempotencyInputs imageCreateIdempotency(const imageModel& m) {
  // The same null test picks the request in createImage. The two must agree, or a request would be
  // sent under the key of the other source's create.
  return m.SourceInstanceId.IsNull() ? resource_compute_image::FromSnapshotKey(m)
                                     : resource_compute_image::FromInstanceKey(m);
}

std::string imageKeyBlockDeviceMapping(const imageModel& m) {
  // Mappings that differ in one of these three fields are to give different texts. A field added
  // to the mapping and sent by the capture has to be added here too, or two different captures
  // could share a key.
  return common::ElementsText(m.BlockDeviceMapping, &BlockDeviceMappingValue::DeviceIndex,
                              &BlockDeviceMappingValue::VolumeId, &BlockDeviceMappingValue::DeleteOnTermination);
}

bool sameInstant(std::string_view text, const gen::Time& time) {
  // Text that does not parse gives false, so callers treat it as a different time. For example,
  // 2026-12-31T02:00:00+02:00 and 2026-12-31T00:00:00Z are the same instant and give true.
  auto parsed = gen::ParseTime(text);
  return parsed && parsed->SameInstant(time);
}

void syncImageState(imageModel& m, const gen::Image& image) {
  // The generated copy reads texts, numbers and times, none of which adds a
  // diagnostic, and gives the inputs no read carries their defaults.
  tf::diag::Diagnostics ignored;
  // The generated copy runs first and the lines after it adjust its result. The model is input as
  // well as output: the sources and the deprecation text depend on what it holds already.
  resource_compute_image::Sync(m, image, ignored);
  // A source is filled in only where the model has none, as after an import. If the model has
  // neither and the image names both, the instance alone is recorded, because the two attributes
  // exclude each other.
  if (m.SourceSnapshotId.IsNull() && image.SourceSnapshotId && !image.SourceInstanceId) {
    m.SourceSnapshotId = types::StringValue::Known(*image.SourceSnapshotId);
  }
  if (m.SourceInstanceId.IsNull() && image.SourceInstanceId) {
    m.SourceInstanceId = types::StringValue::Known(*image.SourceInstanceId);
  }
  // Any visibility other than "public", a missing one included, is written as "private".
  // applyLifecycle reads the image by the same rule, so state and comparison agree.
  const bool is_public = image.Visibility && image.Visibility->Value() == "public";
  m.Visibility = types::StringValue::Known(is_public ? "public" : "private");
  if (Known(m.DeprecateAt)) {
    if (image.DeprecateAt) {
      // The configured text stays while it names the platform's instant: the
      // platform writes UTC, a configuration may use any offset.
      if (!sameInstant(m.DeprecateAt.ValueString(), *image.DeprecateAt)) {
        // With 2026-12-31T02:00:00+02:00 configured, an answer of 2026-12-31T00:00:00Z keeps the
        // text and causes no difference. An answer of 2027-01-01T00:00:00Z replaces it, and the
        // next plan shows the change.
        m.DeprecateAt = common::nullableUTCTime(image.DeprecateAt);
      }
    } else if (!image.DeprecatedAt) {
      // Reached when the image carries neither time. An image with DeprecatedAt alone is still
      // deprecated, so its configured text stays.
      m.DeprecateAt = types::StringValue::Null();
    }
  }
  m.Disabled = types::BoolValue::Known(image.DisabledAt.has_value());
  // An image that names no owner project is recorded as owned by the project it was read in.
  m.OwnerProjectId = types::StringValue::Known(image.OwnerProjectId.value_or(image.ProjectId));
}

base::Result<gen::DeleteImageResponse> deleteImage(const common::frameTools& t, const base::Context& ctx,
                                                   const imageModel& m) {
  gen::DeleteImageParams params;
  // Null and unknown count as false for both flags.
  const bool keep = Known(m.DeregisterKeepSnapshots) && m.DeregisterKeepSnapshots.ValueBool();
  const bool delete_them = Known(m.DeregisterDeleteSnapshots) && m.DeregisterDeleteSnapshots.ValueBool();
  // The snapshots are kept unless deletion is asked for and keeping is not. Both true keeps them,
  // both unset keeps them, and only delete true with keep not true leaves KeepSnapshots unset.
  if (keep || !delete_them) params.KeepSnapshots = true;
  return common::DeleteImageWaited(t, ctx, m.ProjectId.ValueString(), m.Id.ValueString(), &params,
                                   velmoraclient::waits::kImageGone, "", "deleted");
}

namespace {

// Brings the image's visibility, deprecation and disabling to what `plan`
// asks, in that order, each judged against the image the previous action
// returned; the first failure adds its error to `diags` and stops the rest.
// The latest image.
gen::Image applyLifecycle(const base::Context& ctx, const common::clientAPI& client, const imageModel& plan,
                          gen::Image image, const imageModel& prior, tf::diag::Diagnostics& diags) {
  const std::string project = plan.ProjectId.ValueString();
  // The id is copied before the move on the next line, after which the parameter's content can no
  // longer be relied on.
  const std::string id = image.Id;
  gen::Image out = std::move(image);
  // Runs one call and, when it answers with an image, makes that image the one the next step
  // compares against. On failure `out` keeps the last good image, which the callers still write to
  // the state.
  auto act = [&](const char* summary, auto&& call) {
    auto answer = call();
    const gen::Image* got = common::Record(client, answer, summary, diags);
    if (got == nullptr) return false;
    out = *got;
    return true;
  };

  // Three cases: a known plan value is wanted as it is; an unset one with no earlier visibility
  // means "private"; an unset one with an earlier visibility leaves this empty, and no call is
  // made.
  std::optional<std::string> wanted_visibility;
  if (Known(plan.Visibility)) {
    wanted_visibility = plan.Visibility.ValueString();
  } else if (prior.Visibility.IsNull()) {
    wanted_visibility = "private";
  }
  const bool is_public = out.Visibility && out.Visibility->Value() == "public";
  const std::string current_visibility = is_public ? "public" : "private";
  // A call goes out only on a difference: a private image with "private" wanted sends nothing. The
  // same holds for the two steps below, so applying an unchanged plan again repeats no action.
  if (wanted_visibility && *wanted_visibility != current_visibility) {
    const bool ok = *wanted_visibility == "public"
                        ? act("Publish image", [&] {
                          return client.images->PublishImageWithResponse(ctx, project, id);
                        })
                        : act("Unpublish image", [&] {
                          return client.images->UnpublishImageWithResponse(ctx, project, id);
                        });
    if (!ok) return out;
  }

  // A scheduled time wins over the time at which the deprecation took effect; the latter stands in
  // when no schedule is answered.
  const std::optional<gen::Time> current_deprecation = out.DeprecateAt ? out.DeprecateAt : out.DeprecatedAt;
  if (Known(plan.DeprecateAt)) {
    const std::string wanted = plan.DeprecateAt.ValueString();
    // Instants are compared, not texts, so rewriting the same time in another offset sends no
    // request.
    if (!current_deprecation || !sameInstant(wanted, *current_deprecation)) {
      auto at = gen::ParseTime(wanted);
      // Needed although validateImageConfig checks the format, because that check passes over a
      // value still unknown at the time.
      if (!at) {
        diags.AddError("Deprecate image", "want RFC3339, e.g. 2026-12-31T00:00:00Z: " + at.error().Text());
        return out;
      }
      gen::ImageDeprecateRequest body;
      body.DeprecateAt = *at;
      if (!act("Deprecate image", [&] { return client.images->DeprecateImageWithResponse(ctx, project, id, body); })) {
        return out;
      }
    }
  } else if (current_deprecation && !prior.DeprecateAt.IsNull()) {
    if (!act("Undeprecate image", [&] {
      return client.images->UndeprecateImageWithResponse(ctx, project, id);
    })) return out;
  }

  // Unset counts as false here, unlike deprecation: an image disabled elsewhere is enabled again
  // when the plan does not ask for it to be disabled.
  const bool wanted_disabled = Known(plan.Disabled) && plan.Disabled.ValueBool();
  const bool disabled = out.DisabledAt.has_value();
  if (wanted_disabled != disabled) {
    const bool ok = wanted_disabled
                        ? act("Disable image", [&] {
                          return client.images->DisableImageWithResponse(ctx, project, id);
                        })
                        : act("Enable image", [&] { return client.images->EnableImageWithResponse(ctx, project, id); });
    if (!ok) return out;
  }
  return out;
}

}  // namespace

void createImage(const common::frameTools& t, const base::Context& ctx, imageModel& m, tf::tfsdk::State& state,
                 tf::diag::Diagnostics& diags) {
  const std::string project = m.ProjectId.ValueString();
  const bool capture = !m.SourceInstanceId.IsNull();
  const char* failure = capture ? "Create image from instance" : "Create image from snapshot";
  const common::CreateCall call{.what = "velmora_compute_image create",
                                .key = imageCreateIdempotency(m),
                                .noun = "image",
                                .status = 202,
                                .gone = "image {id} is gone after its create",
                                .settle_failed = "",
                                .gone_answer = common::GoneAnswer::kTracked};
  // The image read every 2 seconds, for at most 20 minutes, until it is
  // "active" (the description's wait).
  const auto active = [&](const gen::Image& made) {
    return resource_compute_image::AwaitActive(t, ctx, project, made.Id, velmoraclient::waits::kImage);
  };
  // An image that reads as gone right after its create was an earlier
  // create's answer, replayed for the same key: it is sent once more under
  // a fresh key.
  common::CreatedObject<gen::Image> got;
  if (capture) {
    const gen::CreateImageFromInstanceRequest body = resource_compute_image::FromInstanceBody(m, diags);
    // Stops before anything is sent, so there is no image to track and the state stays unset.
    if (diags.HasError()) return;
    const std::string instance = m.SourceInstanceId.ValueString();
    got = common::CreateUnderKey(
        t.client, t.logger, call,
        [&](const gen::RequestEditorFn& editor) {
          return t.client.compute->CreateImageFromInstanceWithResponse(ctx, project, instance, body, {editor});
        },
        &gen::CreateImageFromInstanceResponse::JSON202, active);
  } else {
    const gen::CreateImageFromSnapshotRequest body = resource_compute_image::FromSnapshotBody(m, diags);
    if (diags.HasError()) return;
    got = common::CreateUnderKey(
        t.client, t.logger, call,
        [&](const gen::RequestEditorFn& editor) {
          return t.client.images->CreateImageFromSnapshotWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateImageFromSnapshotResponse::JSON202, active);
  }
  // No object means the create made nothing to track, so only the error is reported. An object
  // together with an error, handled next, means the image was made but a later part failed.
  if (!got.object) {
    diags.AddError(failure, got.error);
    return;
  }
  // The image exists: it stays tracked (tainted) whatever failed after
  // its create.
  if (!got.error.empty()) {
    // Returning here keeps the OS update and the lifecycle steps for an image whose wait ended
    // without an error.
    common::WriteCreated(ctx, state, diags, "Create image", m, got, syncImageState);
    return;
  }
  // A copy, because `got` must still hold its object for WriteCreated if the OS update fails.
  gen::Image created = *got.object;
  if (capture) {
    // A capture takes no OS fields: configured ones go in by the update
    // the API offers, or the state would contradict the configuration.
    auto differs = [](const types::StringValue& want, const std::optional<std::string>& have) {
      // An unset or unknown wish never differs, and a field absent from the image compares as "".
      // So "linux" against an absent field asks for the update, while "" against it does not.
      return Known(want) && want.ValueString() != have.value_or("");
    };
    if (differs(m.OsFamily, created.OsFamily) || differs(m.OsDistribution, created.OsDistribution) ||
        differs(m.OsVersion, created.OsVersion)) {
      gen::UpdateImageRequest os;
      os.OsFamily = common::OptionalString(m.OsFamily);
      os.OsDistribution = common::OptionalString(m.OsDistribution);
      os.OsVersion = common::OptionalString(m.OsVersion);
      const common::IdempotencyInputs update_key = resource_compute_image::UpdateKey(m);
      // The image's update time is part of the request's identity, so the same OS fields sent at a
      // later state of the image count as a new request. Every answer is accepted as fresh.
      auto answer = velmoraclient::SendIdempotent(
          {.what = "velmora_compute_image update", .scope = update_key.scope,
           .fingerprint = update_key.fingerprint, .revision = gen::FormatTime(created.UpdatedAt)},
          t.logger,
          [&](const gen::RequestEditorFn& editor) {
            return t.client.images->UpdateImageWithResponse(ctx, project, created.Id, os, {editor});
          },
          [](const auto&) { return velmoraclient::Answer::kFresh; });
      // Covers both a call that got no answer and an answer without an image; the error text is
      // taken from whichever happened.
      if (!answer || !answer->JSON200) {
        // The image exists: it stays tracked (tainted) with what it holds.
        got.error = !answer ? answer.error().Text() : t.client.HTTPError(answer->StatusCode(), answer->Body).Text();
        common::WriteCreated(ctx, state, diags, failure, m, got, syncImageState);
        return;
      }
      // The lifecycle steps then judge the image as it is after the update.
      created = *answer->JSON200;
    }
  }
  // A create has no earlier state, so an empty model stands for the prior one.
  const imageModel none;
  // applyLifecycle reads `m` as the plan before syncImageState overwrites it. It returns an image
  // on failure too: if publishing fails, the state records "private" and the error is in `diags`.
  syncImageState(m, applyLifecycle(ctx, t.client, m, std::move(created), none, diags));
  diags.Append(state.Set(m));
}

void updateImage(const common::frameTools& t, const base::Context& ctx, imageModel& plan, const imageModel& prior,
                 tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  // Both ids come from the prior state, which describes the image being updated.
  const std::string project = prior.ProjectId.ValueString();
  const std::string id = prior.Id.ValueString();
  gen::UpdateImageRequest body = resource_compute_image::UpdateBody(plan, diags);
  body.Description = common::StringOrCleared(plan.Description, prior.Description);  // "" removes it
  body.Tags = common::TagsFromModel(plan.Tags, diags);
  // Tags removed from the configuration must be sent as an empty set, since a body without tags
  // would not ask for their removal. If the state had none either, they stay out of the request.
  if (!body.Tags && !prior.Tags.IsNull()) body.Tags = gen::Tags::Empty();  // clears the image's tags
  if (diags.HasError()) return;
  // The ids must be in the plan before UpdateKey computes the key from it.
  plan.Id = prior.Id;
  plan.ProjectId = prior.ProjectId;
  const common::IdempotencyInputs key = resource_compute_image::UpdateKey(plan);
  // The key covers the image's update time as it is now, so that a change
  // made once before (A to B, back to A, then B again) is a new request
  // and never gets the earlier answer replayed.
  auto answer = velmoraclient::SendAtUpdateTime(
      {.what = "velmora_compute_image update", .scope = key.scope, .fingerprint = key.fingerprint}, t.logger,
      [&] { return t.client.images->GetImageWithResponse(ctx, project, id); },
      [&](const auto& a) { return t.client.HTTPError(a.StatusCode(), a.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return t.client.images->UpdateImageWithResponse(ctx, project, id, body, {editor});
      });
  const auto* got = common::Record(t.client, answer, "Update image", diags);
  // Without an answered image the lifecycle steps do not run and the state is not written here.
  if (!got) return;
  // The prior state lets the steps tell an attribute just removed from one that was never set.
  syncImageState(plan, applyLifecycle(ctx, t.client, plan, *got, prior, diags));
  diags.Append(state.Set(plan));
}

void importImage(const base::Context&, const tf::resource::ImportStateRequest& req,
                 tf::resource::ImportStateResponse& resp, std::string_view) {
  // A malformed id ends the import before any default is written.
  if (!common::ImportProjectScoped(req, resp, "Import image", "import id must be <project-id>/<img-id>")) return;
  resp.diagnostics.Append(resp.state.SetAttribute(At("no_reboot"), types::BoolValue::Known(false)));
  resp.diagnostics.Append(resp.state.SetAttribute(At("deregister_keep_snapshots"), types::BoolValue::Known(false)));
  // With keep false and delete true, destroying an imported image leaves KeepSnapshots unset in
  // deleteImage, unless the configuration has changed the flags by then.
  resp.diagnostics.Append(resp.state.SetAttribute(At("deregister_delete_snapshots"), types::BoolValue::Known(true)));
  resp.diagnostics.Append(resp.state.SetAttribute(At("architecture"), types::StringValue::Known("amd64")));
}

}  // namespace images
