/*
 * Pins how YAML attribute names become C++ field names, which names are accepted, and how texts
 * and numbers are written as C++ literals.
 */
#include "tools/tfgen/naming.h"

#include <gtest/gtest.h>

namespace tfgen {
namespace {

// Words break at underscores alone, so floating_ippool and floating_ip_pool give two different
// names, and a digit starts no new word.
TEST(TfgenNaming, UpperCamelKeepsEachWordAsItIs) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"http_put_response_hop_limit", "HttpPutResponseHopLimit"},
      {"id", "Id"},
      {"floating_ippool", "FloatingIppool"},
      {"floating_ip_pool", "FloatingIpPool"},
      {"sha256", "Sha256"},
      {"ipv4_cidr_block", "Ipv4CidrBlock"},
      {"instance_type", "InstanceType"},
      {"ssh_ca", "SshCa"},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCamel(c.in), c.out) << c.in;
}

TEST(TfgenNaming, MemberNamedTypeTakesTheObjectName) {
  // A member called exactly type is prefixed with its object's name; id and type_name are not.
  EXPECT_EQ(MemberField("alias_target", "type"), "AliasTargetType");
  EXPECT_EQ(MemberField("alias_target", "id"), "Id");
  EXPECT_EQ(MemberField("records", "type_name"), "TypeName");
}

TEST(TfgenNaming, AttributeNames) {
  for (const char* good : {"a", "id", "sha256", "http_put_response_hop_limit", "ipv4_2"}) {
    EXPECT_TRUE(IsAttributeName(good)) << good;
  }
  for (const char* bad : {"", "_a", "a_", "a__b", "Id", "2a", "a-b", "a.b", "é"}) {
    EXPECT_FALSE(IsAttributeName(bad)) << bad;
  }
}

TEST(TfgenNaming, CppLiterals) {
  EXPECT_EQ(CppString("plain"), "\"plain\"");
  EXPECT_EQ(CppString("a \"q\" \\ b\nc\td"), "\"a \\\"q\\\" \\\\ b\\nc\\td\"");
  // The input is split because a hex escape takes every hex digit after it: written together,
  // \x017 would be one character.
  EXPECT_EQ(CppString("\x01" "7"), "\"\\0017\"");  // an octal escape never swallows the next digit
  EXPECT_EQ(CppString("— UTF-8"), "\"— UTF-8\"");
  // A whole number keeps a decimal point, so the literal is a double in C++ and not an int.
  EXPECT_EQ(CppDouble(1), "1.0");
  EXPECT_EQ(CppDouble(0.3), "0.3");
  EXPECT_EQ(CppDouble(-2.5e-300), "-2.5e-300");
}

}  // namespace
}  // namespace tfgen
