// The DNS resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every DNS resource holds a
// clientAPI, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes api/gen/dns.gen.h for the records. The
// adapter over the generated ClientWithResponses is the one unit that sees
// the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_CLIENT_API_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace dns {

// An abstract class, so that a DNS resource compiles against these operations alone and can be
// given another implementation. All operations are const, which lets resources hold it as
// shared_ptr<const clientAPI>. The response types need only be declared here, because naming a
// Result of one in a function declaration does not require its definition. A new operation needs
// its override in clientAdapter too.
class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Zones.
  virtual base::Result<gen::CreateZoneResponse> CreateZoneWithResponse(const base::Context& ctx,
                                                                       std::string_view project_id,
                                                                       const gen::CreateZoneRequest& body,
                                                                       const Editors& editors = {}) const = 0;
  // The project is an explicit argument of every operation, so a resource has to settle which one
  // it means, the default included, before it calls. The ids are views: the caller's strings must
  // live until the call returns.
  virtual base::Result<gen::GetZoneResponse> GetZoneWithResponse(const base::Context& ctx, std::string_view project_id,
                                                                 std::string_view zone_id,
                                                                 const Editors& editors = {}) const = 0;
  // Arguments keep one order throughout this view: context, project, the object's ids from outer
  // to inner, then body or params, and the editors last.
  virtual base::Result<gen::UpdateZoneResponse> UpdateZoneWithResponse(const base::Context& ctx,
                                                                       std::string_view project_id,
                                                                       std::string_view zone_id,
                                                                       const gen::UpdateZoneRequest& body,
                                                                       const Editors& editors = {}) const = 0;
  // With no body or params, the two ids are all that selects what is deleted.
  virtual base::Result<gen::DeleteZoneResponse> DeleteZoneWithResponse(const base::Context& ctx,
                                                                       std::string_view project_id,
                                                                       std::string_view zone_id,
                                                                       const Editors& editors = {}) const = 0;

  // Record sets.
  virtual base::Result<gen::CreateRecordSetResponse> CreateRecordSetWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view zone_id,
      const gen::CreateRecordSetRequest& body, const Editors& editors = {}) const = 0;
  // A record set is reached through its zone, so a resource has to keep the zone id beside the
  // record set's own id to read it again.
  virtual base::Result<gen::GetRecordSetResponse> GetRecordSetWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view zone_id,
                                                                           std::string_view record_set_id,
                                                                           const Editors& editors = {}) const = 0;
  // The only operation here that alters an existing record set. Its body is a change request for
  // the records, a different type from the one the create takes, so a create's body cannot be
  // reused.
  virtual base::Result<gen::ChangeRecordSetRecordsResponse> ChangeRecordSetRecordsWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view zone_id, std::string_view record_set_id,
      const gen::ChangeRecordSetRecordsRequest& body, const Editors& editors = {}) const = 0;
  // Needs the same three ids as the read, and removes the record set without touching the zone
  // through this call.
  virtual base::Result<gen::DeleteRecordSetResponse> DeleteRecordSetWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view zone_id, std::string_view record_set_id,
      const Editors& editors = {}) const = 0;

  // Resolver rules.
  virtual base::Result<gen::CreateResolverRuleResponse> CreateResolverRuleWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateResolverRuleRequest& body,
      const Editors& editors = {}) const = 0;
  // `params` has no default, unlike `editors`, so each caller must state it, even when that is a
  // null pointer. What it points to stays the caller's and must outlive the call.
  virtual base::Result<gen::GetResolverRuleResponse> GetResolverRuleWithResponse(
      const base::Context& ctx, std::string_view project_id, std::int64_t rule_id,
      const gen::GetResolverRuleParams* params, const Editors& editors = {}) const = 0;
  // Rules have create, read and delete but no update in this view, so a changed rule cannot be
  // altered in place through it; a resource has to replace the rule instead.
  virtual base::Result<gen::DeleteResolverRuleResponse> DeleteResolverRuleWithResponse(
      const base::Context& ctx, std::string_view project_id, std::int64_t rule_id,
      const gen::DeleteResolverRuleParams* params, const Editors& editors = {}) const = 0;

  // Health checks.
  virtual base::Result<gen::CreateHealthCheckResponse> CreateHealthCheckWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateHealthCheckRequest& body,
      const Editors& editors = {}) const = 0;
  // The id is a 64-bit number, not text. An id held as a string, for instance from an import, has
  // to be parsed before this call, and the parse failure handled there.
  virtual base::Result<gen::GetHealthCheckResponse> GetHealthCheckWithResponse(const base::Context& ctx,
                                                                               std::string_view project_id,
                                                                               std::int64_t health_check_id,
                                                                               const Editors& editors = {}) const = 0;
  // Unlike resolver rules, a health check can be changed in place and keeps the id it is called
  // with.
  virtual base::Result<gen::UpdateHealthCheckResponse> UpdateHealthCheckWithResponse(
      const base::Context& ctx, std::string_view project_id, std::int64_t health_check_id,
      const gen::UpdateHealthCheckRequest& body, const Editors& editors = {}) const = 0;
  // Takes no params, unlike the delete of a resolver rule, though both select their object by
  // project and number.
  virtual base::Result<gen::DeleteHealthCheckResponse> DeleteHealthCheckWithResponse(
      const base::Context& ctx, std::string_view project_id, std::int64_t health_check_id,
      const Editors& editors = {}) const = 0;

  // Latency targets.
  virtual base::Result<gen::CreateLatencyTargetResponse> CreateLatencyTargetWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::CreateLatencyTargetRequest& body,
      const Editors& editors = {}) const = 0;
  // A latency target's id has the same type as a health check's or a resolver rule's, so handing
  // over the wrong kind of id compiles; only the caller's naming guards against it.
  virtual base::Result<gen::GetLatencyTargetResponse> GetLatencyTargetWithResponse(
      const base::Context& ctx, std::string_view project_id, std::int64_t latency_target_id,
      const Editors& editors = {}) const = 0;
  // The update request is its own type, separate from the create's, so a resource builds the two
  // bodies separately.
  virtual base::Result<gen::UpdateLatencyTargetResponse> UpdateLatencyTargetWithResponse(
      const base::Context& ctx, std::string_view project_id, std::int64_t latency_target_id,
      const gen::UpdateLatencyTargetRequest& body, const Editors& editors = {}) const = 0;
  // The `editors` default must stay on these declarations: the overrides in clientAdapter have
  // none, and calls through this interface rely on it.
  virtual base::Result<gen::DeleteLatencyTargetResponse> DeleteLatencyTargetWithResponse(
      const base::Context& ctx, std::string_view project_id, std::int64_t latency_target_id,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every DNS resource: without provider data nothing happens;
// with the provider's Client, `client` becomes an adapter over it; other data
// adds "Internal" / "unexpected provider data type <T>" and leaves `client`
// as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_CLIENT_API_H_
