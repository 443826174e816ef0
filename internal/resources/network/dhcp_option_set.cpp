#include "internal/resources/network/dhcp_option_set.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "framework/validator/collection_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/resource_base.h"
#include "internal/resources/network/schema_parts.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using schema_parts::Described;

namespace {

constexpr const char* kDhcpOptionSetDescription =
    "An immutable DHCP option set (VLM-741). Associate it with a VPC via "
    "`velmora_network_dhcp_options_association`. Custom `domain_name_servers` REPLACE the managed per-subnet `.3` "
    "resolver for the associated VPC's subnets.";

schema::Schema DhcpSchema() {
  schema::Schema s = schema_parts::WithDescription(kDhcpOptionSetDescription);
  s.attributes.emplace("id", schema_parts::ComputedID("DHCP option set ID (`dopt-*`)."));
  s.attributes.emplace("project_id", schema_parts::ProjectID(""));
  schema::Options name{.optional = true, .computed = true};
  name.plan_modifiers = {tf::planmodifier::UseStateForUnknown(), tf::planmodifier::RequiresReplace()};
  name.validators = {validators::ResourceName()};
  s.attributes.emplace("name", schema::StringAttribute(std::move(name)));
  schema::Options domain{.optional = true};
  domain.plan_modifiers = {tf::planmodifier::RequiresReplace()};
  s.attributes.emplace("domain_name", schema::StringAttribute(Described(domain, "DHCP option 15 search domain.")));
  auto servers = [](const char* text) {
    schema::Options o{.optional = true};
    o.plan_modifiers = {tf::planmodifier::RequiresReplace()};
    o.validators = {tf::validator::ListSizeAtMost(4), tf::validator::ListValueStringsAre({validators::IPv4Shape()})};
    return schema::ListAttribute(tf::tftypes::Type::String(), Described(std::move(o), text));
  };
  s.attributes.emplace("domain_name_servers", servers("DHCP option 6, max 4 IPv4 addresses."));
  s.attributes.emplace("ntp_servers", servers("DHCP option 42, max 4 IPv4 addresses."));
  return s;
}

std::optional<gen::List<std::string>> NonEmptyList(const types::ListValue& list) {
  std::vector<std::string> strings = stringListValue(list);
  if (strings.empty()) return std::nullopt;
  return gen::List<std::string>(std::move(strings));
}

types::StringValue TextKeepingNone(const types::StringValue& held, const std::optional<std::string>& got) {
  if (got && !got->empty()) return types::StringValue::Known(*got);
  if (held.IsNull() || (types::Known(held) && held.ValueString().empty())) return held;
  return types::StringValue();
}

types::ListValue ListKeepingNone(const types::ListValue& held, const std::optional<gen::List<std::string>>& got) {
  if (got && !got->empty()) {
    std::vector<types::AnyValue> elements;
    for (const std::string& s : *got) elements.emplace_back(types::StringValue::Known(s));
    return types::ListValue::Must(types::StringType(), std::move(elements));
  }
  if (held.IsNull() || (types::Known(held) && held.Elements().empty())) return held;
  return types::ListValue::Null(types::StringType());
}

}  // namespace

std::vector<std::string> stringListValue(const types::ListValue& list) {
  std::vector<std::string> out;
  if (!types::Known(list)) return out;
  for (const types::AnyValue& element : list.Elements()) {
    const auto* s = element.As<types::StringValue>();
    if (s == nullptr || s->IsNull()) continue;
    out.push_back(s->ValueString());
  }
  return out;
}

gen::CreateDhcpOptionSetRequest dhcpCreateBody(const dhcpOptionSetModel& m) {
  gen::CreateDhcpOptionSetRequest body;
  if (types::Known(m.Name)) body.Name = m.Name.ValueString();
  if (!m.DomainName.IsNull()) body.DomainName = m.DomainName.ValueString();
  body.DomainNameServers = NonEmptyList(m.DomainNameServers);
  body.NtpServers = NonEmptyList(m.NTPServers);
  return body;
}

void dhcpAPIToModel(const gen::DhcpOptionSet& set, dhcpOptionSetModel& m) {
  m.Name = types::StringValue::Known(set.Name);
  m.DomainName = TextKeepingNone(m.DomainName, set.DomainName);
  m.DomainNameServers = ListKeepingNone(m.DomainNameServers, set.DomainNameServers);
  m.NTPServers = ListKeepingNone(m.NTPServers, set.NtpServers);
}

namespace {

class dhcpOptionSetResource final : public resourceBase {
 public:
  using resourceBase::resourceBase;

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_network_dhcp_option_set";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = DhcpSchema();
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    dhcpOptionSetModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = client->network->CreateDhcpOptionSetWithResponse(ctx, model.ProjectID.ValueString(),
                                                                   dhcpCreateBody(model));
    const auto* got = common::Record(*client, answer, &gen::CreateDhcpOptionSetResponse::JSON202,
                                     "Create DHCP option set", resp.diagnostics);
    if (!got) return;
    model.ID = types::StringValue::Known(got->Id);
    model.Name = types::StringValue::Known(got->Name);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    dhcpOptionSetModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->network->GetDhcpOptionSetWithResponse(ctx, model.ProjectID.ValueString(),
                                                                model.ID.ValueString());
    const auto* got = common::ReadOrRemove(*client, answer, "Read DHCP option set", resp);
    if (!got) return;
    dhcpAPIToModel(*got, model);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError("Internal",
                              "velmora_network_dhcp_option_set is immutable; all changes force replacement");
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    dhcpOptionSetModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectID.ValueString();
    const std::string id = model.ID.ValueString();
    auto answer = client->network->DeleteDhcpOptionSetWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Delete DHCP option set", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    auto done =
        awaitDeleted(ctx, *client, *clock_, "DHCP option set", id, {status, status == 202, answer->Body},
                     [&](const base::Context& c) {
                       return client->network->GetDhcpOptionSetWithResponse(c, project, id);
                     });
    if (!done) resp.diagnostics.AddError("Delete DHCP option set", done.error().Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewDhcpOptionSetResource() { return std::make_unique<dhcpOptionSetResource>(); }

std::unique_ptr<resource::Resource> NewDhcpOptionSetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                    const velmoraclient::WaitClock& clock) {
  return std::make_unique<dhcpOptionSetResource>(std::move(client), clock);
}

}  // namespace network
