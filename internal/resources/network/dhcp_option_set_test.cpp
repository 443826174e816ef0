// velmora_network_dhcp_option_set's body and copy, by its description's
// rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_network_dhcp_option_set.h"
#include "codegen/generated/resource_network_dhcp_option_set_api.h"
#include "internal/resources/common/api_fields.h"

namespace network {
namespace {

using dhcpOptionSetModel = resource_network_dhcp_option_set::NetworkDhcpOptionSetModel;

// The strings a server list sends by its rule (`known_if_any`, of the known
// elements), none for a list that sends none.
std::vector<std::string> stringListValue(const tf::types::ListValue& list) {
  // Starts unset, and Send leaves it so when there is nothing to send. Both that and an empty list
  // come back as an empty vector, so this helper cannot tell the two apart; the create test looks
  // at the body's optionals for that.
  std::optional<gen::List<std::string>> out;
  tf::diag::Diagnostics diags;
  common::fields::Send<common::fields::SendRule::kKnownIfAny>(list, list, out, diags);
  if (!out) return {};
  return *out;
}

// The generated create body, in the form these cases call it.
gen::CreateDhcpOptionSetRequest dhcpCreateBody(const dhcpOptionSetModel& m) {
  // The expectation runs in every case that builds a body, so a conversion that reports an error
  // fails the case even if the body looks right.
  tf::diag::Diagnostics diags;
  gen::CreateDhcpOptionSetRequest body = resource_network_dhcp_option_set::CreateBody(m, diags);
  EXPECT_FALSE(diags.HasError());
  return body;
}

// The generated state copy (its server lists by the description's read
// rule), in the form these cases call it.
void dhcpAPIToModel(const gen::DhcpOptionSet& set, dhcpOptionSetModel& m) {
  // Sync writes into the model it is given, and what the model held before decides the form of an
  // absent option, so callers fill `m` with the held values first.
  tf::diag::Diagnostics diags;
  resource_network_dhcp_option_set::Sync(m, set, diags);
  EXPECT_FALSE(diags.HasError());
}

namespace types = tf::types;
using types::StringValue;

// With no items this gives a known, empty list, which is a different value from kNullList; the
// cases below rely on the difference.
types::ListValue StringsDhcpOptionSet(std::vector<StringValue> items) {
  std::vector<types::AnyValue> elements(items.begin(), items.end());
  return types::ListValue::Must(types::StringType(), std::move(elements));
}
// Typed as a list of strings even though null, like the lists made above, so the two can be
// compared.
const types::ListValue kNullList = types::ListValue::Null(types::StringType());

TEST(DhcpOptionSet, StringListValueSkipsWhatIsNotSet) {
  EXPECT_TRUE(stringListValue(kNullList).empty());
  EXPECT_TRUE(stringListValue(types::ListValue::Unknown(types::StringType())).empty());
  // The default StringValue is null and is dropped, while the known empty string is an element
  // like any other and stays.
  EXPECT_EQ(stringListValue(StringsDhcpOptionSet({StringValue::Known("10.0.0.2"), StringValue(), StringValue::Known("")})),
            (std::vector<std::string>{"10.0.0.2", ""}));
}

TEST(DhcpOptionSet, TheCreateSendsOnlyWhatIsSet) {
  dhcpOptionSetModel empty;
  // An unknown name is what a plan holds before the platform has chosen one; it must be left out,
  // as must the null attributes not touched here.
  empty.Name = StringValue::Unknown();
  empty.DomainNameServers = StringsDhcpOptionSet({});
  gen::CreateDhcpOptionSetRequest none = dhcpCreateBody(empty);
  EXPECT_EQ(none, gen::CreateDhcpOptionSetRequest{});  // nothing, an empty list included

  dhcpOptionSetModel full;
  full.Name = StringValue::Known("corp");
  // Known but empty, unlike the null domain of the first model, which sends nothing.
  full.DomainName = StringValue::Known("");
  full.DomainNameServers = StringsDhcpOptionSet({StringValue::Known("10.0.0.2")});
  full.NtpServers = StringsDhcpOptionSet({StringValue::Known("10.0.0.3"), StringValue::Known("10.0.0.4")});
  gen::CreateDhcpOptionSetRequest body = dhcpCreateBody(full);
  EXPECT_EQ(body.Name, std::optional<std::string>("corp"));
  EXPECT_EQ(body.DomainName, std::optional<std::string>(""));  // an empty domain goes as such
  ASSERT_TRUE(body.DomainNameServers);
  EXPECT_EQ(*body.DomainNameServers, gen::List<std::string>({"10.0.0.2"}));
  ASSERT_TRUE(body.NtpServers);
  EXPECT_EQ(body.NtpServers->size(), 2u);
  // The body has a field for tags, but the create leaves it unset.
  EXPECT_FALSE(body.Tags);
}

// Each case puts held values into a model, copies an answer over them and compares. Where the
// answer has no value, a held null stays null and a held empty value stays empty, so a
// configuration written either way shows no difference after a read.
TEST(DhcpOptionSet, ReadTakesTheOptionsKeepingTheFormOfNone) {
  // The held_ fields are the state before the read, `domain` and `servers` what the answer carries
  // (nullopt for a field left out), and the want_ fields the state after it.
  struct Case {
    std::string name;
    StringValue held_domain;
    types::ListValue held_servers;
    std::optional<std::string> domain;
    std::optional<gen::List<std::string>> servers;
    StringValue want_domain;
    types::ListValue want_servers;
  };
  // The last case is the one real change to none: a held "corp.example" and a one-element list,
  // both missing from the answer, become null and not empty. In the case before it an answer of ""
  // and an empty list count as none too, so the null domain stays null and the empty list stays
  // empty.
  const std::vector<Case> cases = {
      {"imported: the answer's options", StringValue(), kNullList, "corp.example",
       gen::List<std::string>({"10.0.0.2", "10.0.0.3"}), StringValue::Known("corp.example"),
       StringsDhcpOptionSet({StringValue::Known("10.0.0.2"), StringValue::Known("10.0.0.3")})},
      {"none kept null", StringValue(), kNullList, std::nullopt, std::nullopt, StringValue(), kNullList},
      {"empty kept empty", StringValue::Known(""), StringsDhcpOptionSet({}), std::nullopt, std::nullopt, StringValue::Known(""),
       StringsDhcpOptionSet({})},
      {"an empty answer is none", StringValue(), StringsDhcpOptionSet({}), "", gen::List<std::string>::Empty(), StringValue(),
       StringsDhcpOptionSet({})},
      {"options gone on the platform", StringValue::Known("corp.example"), StringsDhcpOptionSet({StringValue::Known("10.0.0.2")}),
       std::nullopt, std::nullopt, StringValue(), kNullList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dhcpOptionSetModel m;
    m.DomainName = c.held_domain;
    m.DomainNameServers = c.held_servers;
    gen::DhcpOptionSet set;
    set.Id = "dopt-1";
    set.Name = "corp";
    set.DomainName = c.domain;
    set.DomainNameServers = c.servers;
    // The NTP servers are set on neither side, so the cases cover the list rule through the name
    // servers alone.
    dhcpAPIToModel(set, m);
    EXPECT_EQ(m.Name, StringValue::Known("corp"));
    EXPECT_EQ(m.DomainName, c.want_domain);
    EXPECT_EQ(m.DomainNameServers, c.want_servers);
    // Checks null against empty on its own, since that form is what these cases are about.
    EXPECT_EQ(m.DomainNameServers.IsNull(), c.want_servers.IsNull());
  }
}

}  // namespace
}  // namespace network
