// The inputs of the plan step that keeps a resource's prior state while no
// input changes, as every served resource's schema gives them
// (common::SettableAttributes), against the inputs the resources that name
// them by hand list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "internal/provider/provider.h"
#include "internal/resources/common/keep_prior_plan.h"

namespace provider {
namespace {

// Guards the derived input lists: an input missing from one would let a change to it pass as no
// change. When a resource gains or loses a settable attribute, its set here has to change too.
// Sets are compared, so order does not matter.
TEST(KeepPriorInputs, TheSchemaGivesTheInputsEachResourceNames) {
  const std::map<std::string, std::set<std::string>> named = {
      {"velmora_dns_zone", {"comment", "default_ttl", "name", "project_id", "region", "visibility", "vpc_id"}},
      {"velmora_dns_record_set",
       {"alias_target", "name", "project_id", "records", "routing_policy", "ttl", "type", "vpc_id", "zone_id"}},
      {"velmora_dns_resolver_rule", {"domain", "forward_tls", "forward_to", "project_id", "recurse", "vpc_id"}},
      {"velmora_dns_health_check",
       {"address", "enabled", "expected_status", "failure_threshold", "interval_seconds", "name", "path", "port",
        "project_id", "protocol", "region", "success_threshold", "timeout_seconds"}},
      {"velmora_dns_latency_target",
       {"address", "enabled", "ewma_alpha", "interval_seconds", "name", "probe_path", "probe_port", "probe_protocol",
        "project_id", "region", "timeout_seconds"}},
      {"velmora_acm_dns_credential", {"project_id", "name", "dns_provider", "token", "zones"}},
      {"velmora_acm_domain", {"project_id", "domain", "solver", "credential_id"}},
      {"velmora_certificate",
       {"project_id", "name", "type", "domain_name", "subject_alternative_names", "dns_provider", "credential_id",
        "certificate_pem", "certificate_chain_pem", "private_key_pem", "tags", "wait_for_issued"}},
  };
  velmoraProvider p(kVersion);
  const base::Context ctx = base::Context::Background();
  std::set<std::string> compared;
  // The registered constructors are walked instead of building the named types directly, so the
  // schemas checked are those the provider really serves.
  for (const auto& make : p.Resources(ctx)) {
    auto r = make();
    tf::resource::MetadataResponse meta;
    // The type name is needed first, as it is the key into the hand-written sets.
    r->Metadata(ctx, {.provider_type_name = "velmora"}, meta);
    auto it = named.find(meta.type_name);
    // Resources without a hand-written set are passed over and not checked here.
    if (it == named.end()) continue;
    tf::resource::SchemaResponse schema;
    r->Schema(ctx, {}, schema);
    std::set<std::string> derived;
    // Each name is copied into an owned string, which also lets the set compare with the expected
    // one.
    for (std::string_view name : common::SettableAttributes(schema.schema)) derived.emplace(name);
    EXPECT_EQ(derived, it->second) << meta.type_name;
    compared.insert(meta.type_name);
  }
  // Without this count, a misspelt or no longer served type would be skipped by the loop and the
  // test would still pass.
  EXPECT_EQ(compared.size(), named.size());
}

}  // namespace
}  // namespace provider
