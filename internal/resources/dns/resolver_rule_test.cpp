// velmora_dns_resolver_rule's own steps: the canonical form of a target and
// how the platform's rule becomes the state while it means what the user
// wrote.
#include "internal/resources/dns/resolver_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/common/test_values.h"

namespace dns {
namespace {

using common::testing::Strings;
namespace types = tf::types;
using types::ListValue;
using types::StringValue;

std::vector<std::string> Texts(const ListValue& list) {
  std::vector<std::string> out;
  // Each element must be a StringValue, as the cast is used without a check.
  for (const auto& e : list.Elements()) out.push_back(e.As<StringValue>()->ValueString());
  return out;
}

TEST(CanonicalTarget, ThePlatformsForm) {
  struct Case {
    std::string in;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"10.0.0.2", "10.0.0.2"},
      {"10.0.0.2@53", "10.0.0.2"},
      {"10.0.0.2@5353", "10.0.0.2@5353"},
      {"@53", ""},
      {"53", "53"},
      {"  10.0.0.2@53\t", "10.0.0.2"},
      {"10.0.0.9#Resolver.", "10.0.0.9#resolver"},
      {"10.0.0.9@853#DNS.Example.", "10.0.0.9@853#dns.example"},
      {"10.0.0.9@53#dns.example", "10.0.0.9#dns.example"},
      {"10.0.0.9#a.b..", "10.0.0.9#a.b."},  // one final dot only
      {"10.0.0.9 # Name", "10.0.0.9 # name"},  // no trimming around "#"
      {"Host@53#X", "Host#x"},                 // the address keeps its case
      {"10.0.0.9#ÄRZTE.example.", "10.0.0.9#ärzte.example"},
  };
  for (const Case& c : cases) EXPECT_EQ(canonicalTarget(c.in), c.want) << c.in;
}

DnsResolverRuleModel Planned(std::string domain, std::vector<std::string> targets) {
  DnsResolverRuleModel m;
  m.ProjectId = StringValue::Known("p-a");
  m.VpcId = StringValue::Known("vpc-1");
  m.Domain = StringValue::Known(std::move(domain));
  m.ForwardTo = Strings(targets);
  // The id and the blocked targets are unknown, as in a plan for a rule not yet made; the sync has
  // to fill both.
  m.Id = types::Int64Value::Unknown();
  m.BlockedTargets = ListValue::Unknown(types::StringType());
  return m;
}

gen::ResolverRule Rule(std::string domain, std::vector<std::string> targets) {
  gen::ResolverRule r;
  // The largest 64-bit integer, which a double cannot hold exactly: an id that passed through one
  // on its way to the state would come out changed.
  r.Id = 9223372036854775807;
  r.VpcId = "vpc-1";
  r.Domain = std::move(domain);
  r.ForwardTo = gen::List<std::string>(std::move(targets));
  // ForwardTls and BlockedTargets stay unset, so the tests also see what an answer without them
  // becomes.
  r.Recurse = true;
  return r;
}

// The frame's copy, with what it reports.
tf::diag::Diagnostics Synced(DnsResolverRuleModel& m, const gen::ResolverRule& rule) {
  tf::diag::Diagnostics diags;
  syncResolverRule(base::Context::Background(), m, rule, diags);
  return diags;
}

TEST(SyncResolverRuleState, KeepsTheUsersSpellingOfTheSameRule) {
  struct Case {
    const char* what;
    std::string domain;
    std::vector<std::string> targets;
    std::string answered_domain;
    std::vector<std::string> answered_targets;
    std::string want_domain;
    std::vector<std::string> want_targets;
  };
  // Domain and targets are judged apart: in the later cases the domain keeps its spelling while
  // the targets are replaced. "The same target twice" has equal lengths, and each held target
  // occurs in the answer, yet [.2, .2] is not [.2, .3]; only comparing the whole sorted lists
  // tells them apart.
  const std::vector<Case> cases = {
      {"the dot and the default port", "corp.example", {"10.0.0.2@53"}, "corp.example.", {"10.0.0.2"},
       "corp.example", {"10.0.0.2@53"}},
      {"letter case", "Corp.Example.", {"10.0.0.9#Resolver."}, "CORP.EXAMPLE.", {"10.0.0.9#resolver"},
       "Corp.Example.", {"10.0.0.9#Resolver."}},
      {"non-ASCII letters", "Ärzte.Example", {"10.0.0.2"}, "ärzte.example.", {"10.0.0.2"}, "Ärzte.Example",
       {"10.0.0.2"}},
      {"Romanian letters", "Școală.ro", {"10.0.0.2"}, "ȘCOALĂ.RO.", {"10.0.0.2"}, "Școală.ro", {"10.0.0.2"}},
      {"another domain", "corp.example", {"10.0.0.2"}, "corp2.example.", {"10.0.0.2"}, "corp2.example.",
       {"10.0.0.2"}},
      {"another order", "corp.example", {"10.0.0.2@53", "10.0.0.3"}, "corp.example.", {"10.0.0.3", "10.0.0.2"},
       "corp.example", {"10.0.0.2@53", "10.0.0.3"}},
      {"the same target twice", "corp.example", {"10.0.0.2", "10.0.0.2"}, "corp.example.",
       {"10.0.0.2", "10.0.0.3"}, "corp.example", {"10.0.0.2", "10.0.0.3"}},
      {"one target more", "corp.example", {"10.0.0.2"}, "corp.example.", {"10.0.0.2", "10.0.0.3"}, "corp.example",
       {"10.0.0.2", "10.0.0.3"}},
      {"another port", "corp.example", {"10.0.0.2@53"}, "corp.example.", {"10.0.0.2@5353"}, "corp.example",
       {"10.0.0.2@5353"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DnsResolverRuleModel m = Planned(c.domain, c.targets);
    auto diags = Synced(m, Rule(c.answered_domain, c.answered_targets));
    ASSERT_FALSE(diags.HasError());
    EXPECT_EQ(m.Domain, StringValue::Known(c.want_domain));
    // The order counts here: when the targets are the same ones it is the user's, otherwise the
    // platform's.
    EXPECT_EQ(Texts(m.ForwardTo), c.want_targets);
    EXPECT_EQ(m.Id, types::Int64Value::Known(9223372036854775807));
    EXPECT_EQ(m.Recurse, types::BoolValue::Known(true));
    // The answer does not state it, and the state gets false, not null.
    EXPECT_EQ(m.ForwardTls, types::BoolValue::Known(false));
    ASSERT_TRUE(types::Known(m.BlockedTargets));  // absent: an empty list, never null
    EXPECT_TRUE(m.BlockedTargets.Elements().empty());
    // The answer in Rule carries no project, so the planned one has to survive the copy.
    EXPECT_EQ(m.ProjectId, StringValue::Known("p-a"));
  }
}

TEST(SyncResolverRuleState, AnImportedRuleTakesThePlatformsValues) {
  // Domain and ForwardTo are not set, as after an import that knows only the parts of the id.
  // There is no user's spelling to keep, so even the final dot of "corp.example." goes into the
  // state.
  DnsResolverRuleModel m;
  m.ProjectId = StringValue::Known("p-a");
  m.Id = types::Int64Value::Known(42);
  gen::ResolverRule r = Rule("corp.example.", {"10.0.0.2"});
  // The same target is both forwarded to and blocked, which shows that the two lists are copied
  // independently.
  r.BlockedTargets = gen::List<std::string>({"10.0.0.2"});
  ASSERT_FALSE(Synced(m, r).HasError());
  EXPECT_EQ(m.Domain, StringValue::Known("corp.example."));
  EXPECT_EQ(Texts(m.ForwardTo), std::vector<std::string>{"10.0.0.2"});
  EXPECT_EQ(Texts(m.BlockedTargets), std::vector<std::string>{"10.0.0.2"});
  EXPECT_EQ(m.VpcId, StringValue::Known("vpc-1"));
}

}  // namespace
}  // namespace dns
