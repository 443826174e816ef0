// The listener's steps without a platform: certificate references kept in
// their configured form, and the copy of a read listener.
#include "internal/resources/lb/listener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/common/certificate_id.h"
#include "internal/resources/common/test_values.h"

namespace lb {
namespace {

using common::testing::Strings;
using common::testing::Elements;
namespace types = tf::types;
using types::ListValue;
using types::StringValue;

std::optional<gen::List<gen::ListenerCertificate>> Certs(const std::vector<std::string>& ids) {
  gen::List<gen::ListenerCertificate> out;
  for (const auto& id : ids) out.push_back(gen::ListenerCertificate{.CertificateId = id});
  return out;
}

constexpr const char* kArnA = "arn:velmora:acm::p-1:certificate/cert-a";
constexpr const char* kArnB = "arn:velmora:acm::p-1:certificate/cert-b";

TEST(CertificateIDOf, NamesTheIdOfAnARNAndKeepsAnythingElse) {
  struct Case {
    const char* ref;
    const char* want;
  } cases[] = {
      {kArnA, "cert-a"},
      {"cert-a", "cert-a"},
      {"x:certificate/cert-a", "x:certificate/cert-a"},
      {"arn:velmora:acm::p-1:certificate/", ""},
      {"arn:velmora:acm::p-1:certificate/x:certificate/cert-c", "cert-c"},
  };
  for (const auto& c : cases) EXPECT_EQ(common::CertificateIDOf(c.ref), c.want) << c.ref;
}

TEST(CertificateIDsFromAPI, KeepsTheConfiguredFormByPosition) {
  struct Case {
    const char* name;
    std::optional<gen::List<gen::ListenerCertificate>> certs;
    ListValue prior;
    bool want_null;
    std::vector<std::string> want;
  } cases[] = {
      {"ARNs listed as their ids in order", Certs({"cert-a", "cert-b"}), Strings({kArnA, kArnB}), false,
       {kArnA, kArnB}},
      {"ARNs listed in the other order", Certs({"cert-b", "cert-a"}), Strings({kArnA, kArnB}), false,
       {"cert-b", "cert-a"}},
      {"a bare id stays", Certs({"cert-a"}), Strings({"cert-a"}), false, {"cert-a"}},
      {"another certificate takes the answered id", Certs({"cert-c", "cert-b"}), Strings({kArnA, kArnB}), false,
       {"cert-c", kArnB}},
      {"more certificates than configured", Certs({"cert-a", "cert-b"}), Strings({kArnA}), false, {kArnA, "cert-b"}},
      {"none with a null prior", std::nullopt, ListValue::Null(types::StringType()), true, {}},
      {"none with a known prior", Certs({}), Strings({kArnA}), false, {}},
      {"none with an unknown prior", std::nullopt, ListValue::Unknown(types::StringType()), false, {}},
      {"some with a null prior", Certs({"cert-a"}), ListValue::Null(types::StringType()), false, {"cert-a"}},
  };
  for (const auto& c : cases) {
    const ListValue got = certificateIDsFromAPI(c.certs, c.prior);
    EXPECT_EQ(got.IsNull(), c.want_null) << c.name;
    EXPECT_FALSE(got.IsUnknown()) << c.name;
    if (!c.want_null) {
      EXPECT_EQ(Elements(got), c.want) << c.name;
    }
  }
}

listenerModel Prior() {
  listenerModel m;
  m.Id = StringValue::Known("lis-1");
  m.ProjectId = StringValue::Known("p-1");
  m.LoadBalancerId = StringValue::Known("lb-1");
  m.Protocol = StringValue::Known("HTTPS");
  m.Port = types::Int64Value::Known(443);
  m.DefaultTargetGroupId = StringValue::Known("tg-1");
  m.CertificateIds = Strings({kArnA});
  m.State = StringValue::Known("provisioning");
  return m;
}

gen::Listener Read(std::string protocol) {
  gen::Listener l;
  l.Id = "lis-1";
  l.LoadBalancerId = "lb-1";
  l.Port = 443;
  l.Protocol = gen::ListenerProtocol(std::move(protocol));
  l.State = "active";
  l.Certificates = Certs({"cert-a"});
  return l;
}

TEST(SyncListenerRead, KeepsTheStoredProtocolSpellingForTheSameProtocol) {
  struct Case {
    const char* answered;
    const char* want;
  } cases[] = {{"https", "HTTPS"}, {"HTTPS", "HTTPS"}, {"http", "http"}, {"HTTP", "HTTP"}};
  for (const auto& c : cases) {
    listenerModel m = Prior();
    syncListenerRead(m, Read(c.answered));
    EXPECT_EQ(m.Protocol, StringValue::Known(c.want)) << c.answered;
    EXPECT_EQ(m.State, StringValue::Known("active"));
    EXPECT_THAT(Elements(m.CertificateIds), ::testing::ElementsAre(kArnA));
  }
}

TEST(SyncListenerRead, TakesTheDefaultTargetGroupOnlyFromANonEmptyText) {
  struct Case {
    const char* name;
    std::optional<gen::JSONValue> value;
    const char* want;
  } cases[] = {
      {"named", gen::JSONValue::String("tg-2"), "tg-2"},
      {"absent", std::nullopt, "tg-1"},
      {"empty", gen::JSONValue::String(""), "tg-1"},
      {"not a text", gen::JSONValue::Bool(true), "tg-1"},
  };
  for (const auto& c : cases) {
    gen::Listener l = Read("HTTPS");
    l.DefaultAction.emplace("type", gen::JSONValue::String("forward"));
    if (c.value) l.DefaultAction.emplace("targetGroupId", *c.value);
    listenerModel m = Prior();
    syncListenerRead(m, l);
    EXPECT_EQ(m.DefaultTargetGroupId, StringValue::Known(c.want)) << c.name;
  }
}

}  // namespace
}  // namespace lb
