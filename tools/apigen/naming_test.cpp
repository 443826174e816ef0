/*
 * Pins the naming rules with tables of inputs and wanted names. The loops use EXPECT and print the
 * input, so one mismatch does not hide the others.
 */
#include "tools/apigen/naming.h"

#include <gtest/gtest.h>

namespace apigen {
namespace {

TEST(Naming, UpperCamelKeepsInnerCapitals) {
  struct Case { const char* key; const char* want; } cases[] = {
      {"agentEnabled", "AgentEnabled"}, {"floatingIPPool", "FloatingIPPool"}, {"page_token", "PageToken"},
      {"include-deprecated", "IncludeDeprecated"}, {"Last-Event-ID", "LastEventID"}, {"ttlSeconds", "TtlSeconds"},
      {"id", "Id"}, {"clusterId", "ClusterId"}, {"2fa", "N2fa"}, {"a.b c", "ABC"},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCamel(c.key), c.want) << c.key;
}

// "LastEventID" keeps "id" whole because no lower-case letter follows its last capital, while
// "IDList" splits before the L. "body" is caught by the reserved names, "class" by the keywords.
TEST(Naming, SnakeCaseArguments) {
  struct Case { const char* name; const char* want; } cases[] = {
      {"projectId", "project_id"}, {"pgId", "pg_id"}, {"LastEventID", "last_event_id"},
      {"IDList", "id_list"}, {"key", "key"}, {"body", "body_arg"}, {"class", "class_arg"},
      {"instance-name", "instance_name"}, {"page_token", "page_token"},
  };
  for (const auto& c : cases) EXPECT_EQ(SnakeCase(c.name), c.want) << c.name;
}

// "HTTP" and "http" must give different constants, since only the first letter of a piece changes.
TEST(Naming, EnumConstants) {
  struct Case { const char* value; const char* want; } cases[] = {
      {"ok", "kOk"}, {"not_ready", "kNotReady"}, {"auto-scaling-group", "kAutoScalingGroup"}, {"HTTP", "kHTTP"},
      {"http", "kHttp"}, {"", "kEmpty"}, {"802.3ad", "k8023ad"}, {"Pending:Wait", "kPendingWait"},
      {"aws:kms", "kAwsKms"}, {"lastLaunchedAt", "kLastLaunchedAt"},
  };
  for (const auto& c : cases) EXPECT_EQ(EnumConstant(c.value), c.want) << c.value;
  EXPECT_EQ(IntEnumConstant(3), "k3");
  EXPECT_EQ(IntEnumConstant(-1), "kMinus1");
}

// Slash, hyphen and plus vanish without capitalising what follows, unlike in UpperCamel:
// "merge-patch" becomes "mergepatch".
TEST(Naming, TypedFieldPrefixOfMediaType) {
  struct Case { const char* media; const char* want; } cases[] = {
      {"application/json", "JSON"}, {"application/problem+json", "ApplicationproblemJSON"},
      {"application/merge-patch+json", "ApplicationmergepatchJSON"},
  };
  for (const auto& c : cases) EXPECT_EQ(JSONFieldPrefix(c.media), c.want) << c.media;
}

}  // namespace
}  // namespace apigen
