#include "internal/resources/network/dhcp_option_set.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_dhcp_option_set_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

std::optional<gen::List<std::string>> NonEmptyList(const types::ListValue& list) {
  std::vector<std::string> strings = stringListValue(list);
  if (strings.empty()) return std::nullopt;
  return gen::List<std::string>(std::move(strings));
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
  // The generated body moves texts alone, which add no diagnostics.
  tf::diag::Diagnostics texts;
  gen::CreateDhcpOptionSetRequest body = resource_network_dhcp_option_set::CreateBody(m, texts);
  body.DomainNameServers = NonEmptyList(m.DomainNameServers);
  body.NtpServers = NonEmptyList(m.NtpServers);
  return body;
}

void dhcpAPIToModel(const gen::DhcpOptionSet& set, dhcpOptionSetModel& m) {
  // The generated copy moves texts alone, which add no diagnostics.
  tf::diag::Diagnostics texts;
  resource_network_dhcp_option_set::Sync(m, set, texts);
  m.DomainNameServers = ListKeepingNone(m.DomainNameServers, set.DomainNameServers);
  m.NtpServers = ListKeepingNone(m.NtpServers, set.NtpServers);
}

namespace {

// The server lists in the state copy and the create's body, the delete that
// waits until the set is gone and the create's own copy are the shape's;
// every other step is the description's.
struct dhcpOptionSetShape : resource_network_dhcp_option_set::Frame {
  static void Sync(Model& m, const gen::DhcpOptionSet& r) { dhcpAPIToModel(r, m); }

  static constexpr const char* kCreate = "Create DHCP option set";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::DhcpOptionSet> Create(const common::frameTools& t, const base::Context& ctx,
                                                          Model& m, tf::diag::Diagnostics&) {
    const gen::CreateDhcpOptionSetRequest body = dhcpCreateBody(m);
    return createAsAnswered(
        t, "DHCP option set", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateDhcpOptionSetWithResponse(ctx, m.ProjectId.ValueString(), body, {editor});
        },
        &gen::CreateDhcpOptionSetResponse::JSON202);
  }
  // The options stay as planned; the next Read takes them from the platform.
  static void SyncCreated(Model& m, const gen::DhcpOptionSet& r) {
    m.Id = types::StringValue::Known(r.Id);
    m.Name = types::StringValue::Known(r.Name);
  }
};

using dhcpOptionSetResource = common::resourceFrame<dhcpOptionSetShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewDhcpOptionSetResource() { return std::make_unique<dhcpOptionSetResource>(); }

std::unique_ptr<resource::Resource> NewDhcpOptionSetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                    const velmoraclient::WaitClock& clock) {
  return std::make_unique<dhcpOptionSetResource>(std::move(client), clock);
}

}  // namespace network
