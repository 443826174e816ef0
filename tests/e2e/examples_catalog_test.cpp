/*
 * Checks the text and JSON helpers of the catalog on literals alone, with no CLI, fake platform or
 * example directory. Tables of cases pair each accepted shape with near misses that must be
 * refused, and SCOPED_TRACE names the row that failed.
 */
#include "tests/e2e/examples_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

TEST(ExamplesCatalog, ParsesImportScriptsAndRefusesThoseThatDoNotFitTheirForm) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    const char* address;
    const char* id;
    const char* form;
  };
  // Refused rows leave the last three fields empty, as they are not compared. "vpc-1" fails for
  // want of a "/", "p-web/" because nothing is left for id, and "x/y:z/w" because the part before
  // ":" would hold the other separator.
  const Case cases[] = {
      {"project and id", "# A VPC is imported by \"<project_id>/<id>\".\nterraform import velmora_vpc.example p-web/vpc-1\n",
       true, "velmora_vpc.example", "p-web/vpc-1", "<project_id>/<id>"},
      {"colon pair", "# by \"<group_id>:<user_id>\"\nterraform import velmora_m.example g-1:u-2\n", true,
       "velmora_m.example", "g-1:u-2", "<group_id>:<user_id>"},
      // The last part runs to the end, separators and all.
      {"block after a vpc", "# \"<vpc_id>/<cidr_block>\"\nterraform import a.example vpc-1/10.0.0.0/16\n", true,
       "a.example", "vpc-1/10.0.0.0/16", "<vpc_id>/<cidr_block>"},
      {"separator in a middle part", "# \"<a>:<b>/<c>\"\nterraform import a.example x/y:z/w\n", false, "", "", ""},
      {"one part", "# \"<name>\"\n  terraform import velmora_pool.example fast  \n", true, "velmora_pool.example", "fast",
       "<name>"},
      {"too few parts", "# \"<project_id>/<id>\"\nterraform import a.example vpc-1\n", false, "", "", ""},
      {"empty part", "# \"<project_id>/<id>\"\nterraform import a.example p-web/\n", false, "", "", ""},
      {"no form", "# A VPC.\nterraform import a.example vpc-1\n", false, "", "", ""},
      {"no command", "# \"<id>\"\n", false, "", "", ""},
      {"two commands", "# \"<id>\"\nterraform import a.example x\nterraform import a.example y\n", false, "", "", ""},
      {"extra word", "# \"<id>\"\nterraform import a.example x y\n", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = ParseImportScript(c.text);
    ASSERT_EQ(script.has_value(), c.ok) << (script ? script->id : script.error().Text());
    // A refused script has no value, so the fields below must not be read.
    if (!c.ok) continue;
    EXPECT_EQ(script->address, c.address);
    EXPECT_EQ(script->id, c.id);
    EXPECT_EQ(script->form, c.form);
  }
}

TEST(ExamplesCatalog, MakesImportIdentifiersFromStateValues) {
  // The numeric id shows that integers are written in decimal: the three parts join to
  // "p-e2e/zone-1/42". The empty string must be refused just like a missing attribute.
  const nlohmann::json values = {{"project_id", "p-e2e"}, {"id", 42}, {"zone_id", "zone-1"}, {"empty", ""}};
  auto id = ImportID("<project_id>/<zone_id>/<id>", values);
  ASSERT_TRUE(id) << id.error().Text();
  EXPECT_EQ(*id, "p-e2e/zone-1/42");
  EXPECT_FALSE(ImportID("<project_id>/<missing>", values));
  EXPECT_FALSE(ImportID("<empty>", values));
  EXPECT_FALSE(ImportID("no attribute", values));
}

TEST(ExamplesCatalog, ASampleIdentifierNamesThePlatformsKinds) {
  struct Case {
    const char* form;
    const char* sample;
    const char* real;
    bool ok;
  };
  // The real identifier sets what is required: "vpc-" against "subnet-" fails, and so does "web"
  // where "p-" is expected. The last row fails earlier, since "p-e2e" has no second part and does
  // not fit the form at all.
  const Case cases[] = {
      {"<project_id>/<id>", "p-web/vpc-0a1b", "p-e2e/vpc-9f8e7d", true},
      {"<project_id>/<id>", "p-web/vpc-0a1b", "p-e2e/subnet-9f8e7d", false},
      {"<project_id>/<id>", "web/vpc-0a1b", "p-e2e/vpc-9f8e7d", false},
      // Integers, dotted dimensions and bare keys have no kind to match.
      {"<project_id>/<id>", "p-web/17", "p-e2e/9223372036854775807", true},
      {"<organization_id>/<dimension>", "o-1/compute.vcpus", "o-2/storage.volumes.bytes", true},
      {"<project_id>/<access_key_id>", "p-web/VAK0123", "p-e2e/VAKA9F", true},
      {"<project_id>/<id>", "p-web/vpc-0a1b", "p-e2e", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + " against " + c.real);
    const ImportScript script{.address = "a.example", .id = c.sample, .form = c.form};
    EXPECT_EQ(SampleLooksReal(script, c.real).has_value(), c.ok);
  }
}

TEST(ExamplesCatalog, FindsTheVariablesACallerMustSet) {
  // The declarations must stay at the first column, or the scan would skip them. "region" mentions
  // a default in its description but is left out for its real one, and "nested" has inner braces
  // that must not end its block early. In the last string a backslash precedes the quote, so it
  // does not match the searched text.
  const char* hcl = R"(variable "token" {
  type      = string
  sensitive = true
}

variable "region" {
  description = "Where; the default is region-1."
  default     = "region-1"
}

variable "nested" {
  type = object({ a = string })
  validation {
    condition = true
    error_message = "never"
  }
}

resource "x" "y" {
  description = "variable \"not_one\" {"
}
)";
  EXPECT_EQ(VariablesWithoutDefault(hcl), (std::vector<std::string>{"token", "nested"}));
}

}  // namespace
}  // namespace e2e
