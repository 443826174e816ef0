// velmora_compute_image_recipe against the fake platform over loopback HTTP:
// the request it sends, the values it keeps where the answer is silent, the
// read after an import and the statuses a delete accepts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "codegen/generated/resource_compute_image_recipe.h"
#include "codegen/generated/resource_compute_image_recipe_resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/images/values.h"
#include "tests/fakeapi/fake_platform.h"

namespace images {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using tf::tftypes::Value;
using types::StringValue;

// Holds one resource wired to the fake platform's client and calls its Create, Read and Delete
// directly. No planning step runs in between, so whatever Terraform would have marked unknown has
// to be spelled out in the JSON a test hands to PlanOf.
class RecipeAgainstFake : public common::testing::AgainstFake {
 protected:
  // A fatal assertion in the base set-up returns only from that function, not from this one. The
  // check stops the resource from being built on a client whose preparation failed.
  void SetUp() override {
    AgainstFake::SetUp();
    if (HasFatalFailure()) return;
    resource_ = resource_compute_image_recipe::NewResourceForTest(client_, velmoraclient::SystemWaitClock());
  }

  // A plan as the CLI sends it for `config` (an HCL-shaped JSON of the
  // configured attributes): unset optional values null, computed ones
  // unknown.
  tf::tfsdk::Plan PlanOf(const Json& config) {
    auto value = Decode(schema_.GetType(), config, true);
    return tf::tfsdk::Plan(&schema_, value);
  }

  // Walks the schema type and the JSON together, with the type choosing the branch. A JSON number
  // under a Number attribute becomes an integer, and the same array becomes a list or a set
  // depending on the schema.
  static Value Decode(const tf::tftypes::Type& type, const Json& j, bool top) {
    (void)top;
    using K = tf::tftypes::Type::Kind;
    // Null and the unknown marker come before the switch so that they work for any type.
    // `build_count` is a number and `output` an object, yet both can be the marker string; inside
    // the switch, reading that string as an integer would throw.
    if (j.is_null()) return Value::Null(type);
    if (j.is_string() && j.get<std::string>() == "<unknown>") return Value::Unknown(type);
    switch (type.kind()) {
      case K::String:
        return Value::String(j.get<std::string>());
      case K::Bool:
        return Value::Bool(j.get<bool>());
      case K::Number:
        return Value::Number(tf::tftypes::Number::FromInt64(j.get<std::int64_t>()));
      case K::List:
      case K::Set: {
        // An empty array yields a known, empty collection and not a null one. The first test
        // depends on that difference.
        std::vector<Value> out;
        for (const auto& e : j) out.push_back(Decode(type.ElementType(), e, false));
        return type.kind() == K::List ? Value::List(type.ElementType(), out) : Value::Set(type.ElementType(), out);
      }
      case K::Map: {
        // A map takes its keys from the JSON, while an object below takes its names from the type.
        std::map<std::string, Value> out;
        for (const auto& [k, e] : j.items()) out.emplace(k, Decode(type.ElementType(), e, false));
        return Value::Map(type.ElementType(), out);
      }
      case K::Object: {
        std::map<std::string, Value> out;
        // Going through the type's attributes gives the object each member it needs: one the JSON
        // lacks becomes null. A JSON name the type does not have is dropped without an error, so a
        // misspelled attribute shows up only as a null.
        for (const auto& [name, t] : type.AttributeTypes()) {
          out.emplace(name, j.contains(name) ? Decode(t, j[name], false) : Value::Null(t));
        }
        return Value::Object(type, out);
      }
      default:
        return Value::Null(type);
    }
  }

  tf::resource::CreateResponse Create(const tf::tfsdk::Plan& plan) {
    // The plan's raw value serves as the configuration too, so computed attributes are unknown in
    // both. The response starts from a null state, which means that whatever a test finds there
    // was put in by Create.
    tf::resource::CreateRequest req{tf::tfsdk::Config(&schema_, plan.Raw()), plan, nullptr};
    tf::resource::CreateResponse resp{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
    resource_->Create(base::Context::Background(), req, resp);
    return resp;
  }

  Json Config(Json extra) {
    Json c = {{"name", "golden"},
              {"base", {{"image_id", "img-ubuntu-24-04-amd64"}}},
              {"build_instance", {{"instance_type", "m1.small"}}},
              {"id", "<unknown>"},
              {"project_id", "<unknown>"},
              {"display_name", "<unknown>"},
              {"output", "<unknown>"},
              {"build_count", "<unknown>"},
              {"next_run_at", "<unknown>"},
              {"last_schedule_at", "<unknown>"},
              {"last_schedule_result", "<unknown>"},
              {"created_at", "<unknown>"},
              {"updated_at", "<unknown>"}};
    // A merge patch joins objects member by member but replaces arrays and scalars. A patch of
    // `build_instance` with only `security_group_ids` keeps the instance type, while an object for
    // `output` replaces its marker string. A null in the patch removes the member, which Decode
    // then turns into a null value.
    c.merge_patch(extra);
    return c;
  }

  // Plans and states hold a pointer to this schema, so it has to outlive them; as a fixture member
  // it outlasts the locals of a test body.
  const tf::schema::Schema schema_ =
      resource_compute_image_recipe::ComputeImageRecipeResourceSchema(base::Context::Background());
  std::unique_ptr<tf::resource::Resource> resource_;
};

TEST_F(RecipeAgainstFake, EmptyValuesAndSilentMembersKeepThePlan) {
  // Once `output` is an object, the single marker no longer covers it. Each computed member left
  // unset needs a marker of its own, since an absent one would decode to null instead of unknown.
  auto plan = PlanOf(Config({{"build_instance", {{"instance_type", "m1.small"}, {"security_group_ids", Json::array()}}},
                             {"step", {{{"name", "a"}, {"run_command", "true"}, {"sudo", true}},
                                       {{"name", "b"}, {"cloud_init", "#cloud-config"}}}},
                             {"test", Json::array()},
                             {"output", {{"keep_last", 0},
                                         {"shared_with", Json::array()},
                                         {"tags", Json::object()},
                                         {"name_pattern", "<unknown>"},
                                         {"description", "<unknown>"},
                                         {"visibility", "<unknown>"},
                                         {"keep_last_action", "<unknown>"}}},
                             {"distribution", {{"launch_template", Json::array()}}}}));
  auto created = Create(plan);
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  // Terraform refuses an applied state that still holds an unknown value.
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  const Value st = created.state.Raw();
  // Terraform also reports an inconsistent result when a planned empty list comes back as null, so
  // these compare against the plan itself.
  EXPECT_EQ(st.Attribute("test"), plan.Raw().Attribute("test"));
  EXPECT_EQ(st.Attribute("distribution"), plan.Raw().Attribute("distribution"));
  EXPECT_EQ(st.Attribute("build_instance").Attribute("security_group_ids"),
            plan.Raw().Attribute("build_instance").Attribute("security_group_ids"));
  const Value out = st.Attribute("output");
  EXPECT_EQ(out.Attribute("shared_with"), plan.Raw().Attribute("output").Attribute("shared_with"));
  EXPECT_EQ(out.Attribute("tags"), plan.Raw().Attribute("output").Attribute("tags"));
  EXPECT_EQ(out.Attribute("keep_last_action"), Value::String("deprecate"));
  EXPECT_EQ(out.Attribute("visibility"), Value::String("private"));
  EXPECT_EQ(st.Attribute("display_name"), Value::String(""));

  // The first recorded request is taken to be the create; a call made ahead of it would shift
  // these checks.
  const auto sent = *fake_.Requests().front().JsonBody();
  EXPECT_FALSE(sent.contains("tests"));
  EXPECT_EQ(sent["output"]["keepLast"], 0);
  EXPECT_EQ(sent["buildInstance"]["securityGroupIds"], Json::array());
  // Comparing the whole object also proves that the unset `cloud_init` and `timeout_seconds` are
  // left out and not sent as null.
  EXPECT_EQ(sent["steps"][0], Json({{"name", "a"}, {"runCommand", "true"}, {"sudo", true}}));
  EXPECT_FALSE(sent["distribution"].contains("launchTemplates"));

  // A step's sudo a read finds none of is none (the platform no longer
  // holds it, and the plan sends it again); the answer to a write that
  // leaves it out keeps the planned one.
  const std::string path = "/v1/projects/p-one/compute/image-recipes/" + st.Attribute("id").AsString();
  Json stored = *fake_.Get(path);
  stored["steps"][0].erase("sudo");
  // The state holds two steps, so the third has no counterpart to take a value from.
  stored["steps"].push_back({{"name", "c"}, {"runCommand", "x"}});
  fake_.Put(path, stored);
  tf::resource::ReadResponse read{created.state, nullptr, {}};
  resource_->Read(base::Context::Background(), {created.state, nullptr}, read);
  ASSERT_FALSE(read.diagnostics.HasError()) << read.diagnostics[0].detail;
  const Value steps = read.state.Raw().Attribute("step");
  ASSERT_EQ(steps.Elements().size(), 3u);
  EXPECT_TRUE(steps.Elements()[0].Attribute("sudo").IsNull());
  EXPECT_TRUE(steps.Elements()[2].Attribute("sudo").IsNull());
  EXPECT_EQ(created.state.Raw().Attribute("step").Elements()[0].Attribute("sudo"), Value::Bool(true));

  // After an import only the identifiers are stored; the read fills the rest.
  auto* importer = dynamic_cast<tf::resource::ResourceWithImportState*>(resource_.get());
  tf::resource::ImportStateResponse imported{tf::tfsdk::State(&schema_, Value::Null(schema_.GetType())), nullptr, {}};
  importer->ImportState(base::Context::Background(), {"p-one/" + st.Attribute("id").AsString()}, imported);
  ASSERT_FALSE(imported.diagnostics.HasError());
  tf::resource::ReadResponse after{imported.state, nullptr, {}};
  resource_->Read(base::Context::Background(), {imported.state, nullptr}, after);
  ASSERT_FALSE(after.diagnostics.HasError()) << after.diagnostics[0].detail;
  EXPECT_TRUE(after.state.Raw().IsWhollyKnown());
  EXPECT_EQ(after.state.Raw().Attribute("name"), Value::String("golden"));
  EXPECT_TRUE(after.state.Raw().Attribute("step").Elements()[0].Attribute("sudo").IsNull());
  // The created state kept `test` as an empty list. The imported one starts with null there, and
  // with nothing held the same silent answer reads as null.
  EXPECT_TRUE(after.state.Raw().Attribute("test").IsNull());
}

TEST_F(RecipeAgainstFake, DeleteAcceptsOnly204And404) {
  auto created = Create(PlanOf(Config(Json::object())));
  ASSERT_FALSE(created.diagnostics.HasError())
      << (created.diagnostics[0].path ? created.diagnostics[0].path->String() : "") << created.diagnostics[0].detail;
  struct Case {
    int status;
    bool ok;
  };
  // 200 and 202 are refused although they are 2xx, while 404 passes because the recipe is already
  // gone.
  for (const Case c : {Case{409, false}, Case{200, false}, Case{202, false}, Case{204, true}, Case{404, true}}) {
    SCOPED_TRACE(c.status);
    fakeapi::Fault fault;
    fault.method = "DELETE";
    fault.status = c.status;
    // A 204 response carries no body in HTTP.
    fault.body = c.status == 204 ? "" : "{}";
    fake_.AddFault(fault);
    // A fresh response for each status keeps the diagnostics of one case out of the next.
    tf::resource::DeleteResponse resp{created.state, {}};
    resource_->Delete(base::Context::Background(), {created.state, nullptr}, resp);
    EXPECT_EQ(!resp.diagnostics.HasError(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(resp.diagnostics[0].summary, "Delete image recipe");
    }
    // Clearing the fault lets the next status apply alone.
    fake_.ClearFaults();
  }
}

}  // namespace
}  // namespace images
