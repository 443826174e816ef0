// The choice of one certificate among those the platform lists.
#include "codegen/generated/data_source_certificate_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace acm {
namespace {

// Sets only the id and the name, the two fields the choice and its messages are checked on here.
gen::AcmCertificate Listed(std::string id, std::optional<std::string> name) {
  gen::AcmCertificate c;
  c.Id = std::move(id);
  c.Name = std::move(name);
  return c;
}

TEST(CertificateLookup, ChooseByName) {
  struct Case {
    const char* title;
    // nullopt means no name filter. An empty string is a filter of its own and picks the
    // certificate that has no name.
    std::optional<std::string> name;
    std::string want_id;  // "" when it fails
    std::string want_summary;
    std::string want_detail;
  };
  const Case cases[] = {
      {"no name filter and several", std::nullopt, "", "More than one certificate matches",
       "3 certificates match (cert-a, cert-b, cert-c); narrow the filters with `name`, `type` or `status`, or look "
       "one up by `id`."},
      {"a name picks one", "web", "cert-b", "", ""},
      {"an empty name picks the unnamed one", "", "cert-c", "", ""},
      {"an unknown name matches none", "db", "", "Certificate not found",
       "no certificate of project p-1 matches the filters."},
      {"names compare byte for byte", "WEB", "", "Certificate not found",
       "no certificate of project p-1 matches the filters."},
  };
  for (const Case& c : cases) {
    // Adds the case's title to each failure reported inside the loop.
    SCOPED_TRACE(c.title);
    tf::diag::Diagnostics diags;
    // Passed in the order c, a, b, while the expected message lists a, b, c; this shows that the
    // ids are sorted for the text.
    auto got = data_source_certificate::Choose(
        {Listed("cert-c", std::nullopt), Listed("cert-a", "api"), Listed("cert-b", "web")}, c.name, "p-1", diags);
    if (c.want_id.empty()) {
      EXPECT_FALSE(got);
      ASSERT_EQ(diags.size(), 1u);
      EXPECT_EQ(diags[0].summary, c.want_summary);
      EXPECT_EQ(diags[0].detail, c.want_detail);
    } else {
      // Has to stop the test on failure, since the next line dereferences the optional.
      ASSERT_TRUE(got);
      EXPECT_EQ(got->Id, c.want_id);
      EXPECT_FALSE(diags.HasError());
    }
  }
}

}  // namespace
}  // namespace acm
