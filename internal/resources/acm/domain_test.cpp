// The domain binding's copy from the API.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "internal/resources/acm/domain.h"

namespace acm {
namespace {

using resource_acm_domain::AcmDomainModel;
using tf::types::StringValue;

// Feeds one binding through syncDomain with different held values and optional fields, to show
// when the model's own value wins over the platform's and when the CNAME sentence is built.
TEST(DomainApply, DomainCredentialAndInstruction) {
  struct Case {
    const char* title;
    StringValue model_domain;
    StringValue model_credential;
    // nullopt stands for a field the API leaves out and "" for one it sends empty; the second case
    // sends both the credential and the target empty.
    std::optional<std::string> credential, cname_name, cname_target;
    StringValue want_domain, want_credential, want_instruction;
  };
  // The binding's domain is the same in each case, so model_domain alone decides want_domain:
  // Shop.Example.COM differs from it only in letter case and stays, while other.example is
  // replaced.
  const Case cases[] = {
      {"configured spelling kept; both CNAME parts give the sentence", StringValue::Known("Shop.Example.COM"),
       StringValue::Null(), std::nullopt, "_acme-challenge.shop.example.com", "dom-1.validation.test",
       StringValue::Known("Shop.Example.COM"), StringValue::Null(),
       StringValue::Known("Create a CNAME record _acme-challenge.shop.example.com pointing to dom-1.validation.test")},
      {"another name takes the platform's; an empty target gives no sentence", StringValue::Known("other.example"),
       StringValue::Null(), "", "_acme-challenge.shop.example.com", "", StringValue::Known("shop.example.com"),
       StringValue::Null(), StringValue::Null()},
      {"after an import the platform's", StringValue::Null(), StringValue::Null(), "dnscred-1", std::nullopt,
       std::nullopt, StringValue::Known("shop.example.com"), StringValue::Known("dnscred-1"), StringValue::Null()},
      {"a configured empty credential stays", StringValue::Known("shop.example.com"), StringValue::Known(""),
       std::nullopt, std::nullopt, std::nullopt, StringValue::Known("shop.example.com"), StringValue::Known(""),
       StringValue::Null()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    gen::AcmDomainBinding b;
    b.Id = "dom-1";
    b.ProjectId = "p-1";
    b.Domain = "shop.example.com";
    b.Solver = "cname";
    b.State = "pending_cname";
    b.CredentialId = c.credential;
    b.CnameName = c.cname_name;
    b.CnameTarget = c.cname_target;
    AcmDomainModel m;
    // The held values go in before the copy, because the outcome depends on them.
    m.Domain = c.model_domain;
    m.CredentialId = c.model_credential;
    tf::diag::Diagnostics diags;
    syncDomain(m, b, diags);
    EXPECT_EQ(m.Domain, c.want_domain);
    EXPECT_EQ(m.CredentialId, c.want_credential);
    EXPECT_EQ(m.CnameInstruction, c.want_instruction);
    // The binding sets no verification time, which has to arrive in the model as null.
    EXPECT_TRUE(m.VerifiedAt.IsNull());
    EXPECT_EQ(m.State.ValueString(), "pending_cname");
  }
}

}  // namespace
}  // namespace acm
