// velmora_compute_image_share against the fake platform over loopback HTTP.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_compute_image_share_resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/over_http_test_support.h"
#include "codegen/generated/resource_compute_image_share.h"
#include "internal/resources/images/values.h"
#include "tests/fakeapi/fake_platform.h"

namespace images {
namespace {

using fakeapi::Json;
using imageShareModel = resource_compute_image_share::ComputeImageShareModel;
using tf::tftypes::Value;
using tf::types::StringValue;

// Drives the real resource through its framework calls, against a fake platform that holds one
// image already shared with p-x, a project the update test does not manage.
class ShareAgainstFake : public common::testing::AgainstFake {
 protected:
  void SetUp() override {
    AgainstFake::SetUp();
    // A fatal failure in the base's SetUp ends only that function, so it is checked here before
    // the client is used.
    if (HasFatalFailure()) return;
    resource_ = resource_compute_image_share::NewResourceForTest(client_, clock_);
    tf::resource::SchemaResponse schema;
    resource_->Schema(base::Context::Background(), {}, schema);
    // Kept as a member because plans and configurations below hold a pointer to it and must not
    // outlive it.
    schema_ = schema.schema;
    fake_.Put("/v1/projects/p-one/compute/images/img-1",
              {{"architecture", "amd64"}, {"createdAt", "2026-01-01T00:00:00Z"}, {"createdBy", "u"},
               {"displayName", "i"}, {"format", "qcow2"}, {"id", "img-1"}, {"name", "i"}, {"projectId", "p-one"},
               {"scope", "project"}, {"sizeBytes", 1}, {"state", "active"}, {"storageClass", "standard"},
               {"updatedAt", "2026-01-01T00:00:00Z"}, {"sharedWith", {"p-x"}}});
  }

  tf::tfsdk::State StateOf(const imageShareModel& m) { return common::testing::StateOf(schema_, m); }

  // A model as the state would hold it. The ids must match the path seeded in SetUp, or the calls
  // would miss the image.
  imageShareModel Managed(std::vector<std::string> projects) {
    imageShareModel m;
    m.Id = StringValue::Known("p-one/img-1");
    m.ProjectId = StringValue::Known("p-one");
    m.ImageId = StringValue::Known("img-1");
    m.ProjectIds = stringSet(projects);
    return m;
  }

  // Lists the POSTs in the order they arrived, as the last part of the path and the body, such as
  // share {"projectIds":["p-c"]}. Other methods are left out, so reads of the image do not disturb
  // the counts.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "POST") out.push_back(r.path.substr(r.path.rfind('/') + 1) + " " + r.body);
    }
    return out;
  }

  std::unique_ptr<tf::resource::Resource> resource_;
  tf::schema::Schema schema_;
};

// Moving from {p-a, p-b} to {p-b, p-c} must share p-c and then unshare p-a, with p-b in neither
// call. The same update is then run with the share refused.
TEST_F(ShareAgainstFake, UpdateSharesFirstAndStopsWhenThatFails) {
  const imageShareModel prior = Managed({"p-a", "p-b"});
  const imageShareModel plan = Managed({"p-b", "p-c"});
  // A plan starts as a null value of the schema's type and is filled from the model.
  tf::tfsdk::Plan planned(&schema_, Value::Null(schema_.GetType()));
  ASSERT_FALSE(planned.Set(plan).HasError());
  // Each run gets a new request and a response that starts from the prior state, so the second is
  // not affected by what the first one stored.
  auto update = [&] {
    tf::resource::UpdateRequest req{tf::tfsdk::Config(&schema_, planned.Raw()), planned, StateOf(prior), nullptr};
    tf::resource::UpdateResponse resp{StateOf(prior), nullptr, {}};
    resource_->Update(base::Context::Background(), req, resp);
    return resp;
  };
  auto ok = update();
  ASSERT_FALSE(ok.diagnostics.HasError()) << ok.diagnostics[0].detail;
  // Comparing the whole list checks the order of the calls as well as their bodies.
  EXPECT_EQ(Calls(), (std::vector<std::string>{R"(share {"projectIds":["p-c"]})", R"(unshare {"projectIds":["p-a"]})"}));

  // Drops the first run's calls, so the count at the end is the second run's alone. Only the share
  // is made to fail, and an unshare sent by mistake would still be recorded.
  fake_.ClearRequests();
  fake_.Handle("POST", "/v1/projects/p-one/compute/images/img-1/actions/share", [](const fakeapi::Request& r) {
    return std::optional<fakeapi::Reply>(fakeapi::ProblemReply(403, "FORBIDDEN", "not yours", r.path));
  });
  auto refused = update();
  ASSERT_TRUE(refused.diagnostics.HasError());
  // The summary tells which half failed, as the unshare reports under another one.
  EXPECT_EQ(refused.diagnostics[0].summary, "Share image");
  EXPECT_EQ(Calls().size(), 1u);  // no unshare after a failed share
}

TEST_F(ShareAgainstFake, ReadKeepsTheManagedSharesOrAdoptsAllAfterAnImport) {
  // The image now lists p-x before p-a, so the import case also shows that the adopted projects
  // are put in order.
  fake_.Put("/v1/projects/p-one/compute/images/img-1",
            {{"architecture", "amd64"}, {"createdAt", "2026-01-01T00:00:00Z"}, {"createdBy", "u"},
             {"displayName", "i"}, {"format", "qcow2"}, {"id", "img-1"}, {"name", "i"}, {"projectId", "p-one"},
             {"scope", "project"}, {"sizeBytes", 1}, {"state", "active"}, {"storageClass", "standard"},
             {"updatedAt", "2026-01-01T00:00:00Z"}, {"sharedWith", {"p-x", "p-a"}}});
  struct Case {
    const char* name;
    tf::types::SetValue held;
    std::vector<std::string> want;
  };
  // The image is the same in both cases and only the held set differs: a known one is narrowed to
  // p-a, a null one takes both projects.
  const Case cases[] = {
      {"managed, one unshared elsewhere", stringSet({"p-a", "p-b"}), {"p-a"}},
      {"imported", tf::types::SetValue::Null(tf::types::StringType()), {"p-a", "p-x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    imageShareModel m = Managed({});
    // Managed can only build a known set, so the null one of the import case is put in afterwards.
    m.ProjectIds = c.held;
    tf::resource::ReadRequest req{StateOf(m), nullptr};
    tf::resource::ReadResponse resp{StateOf(m), nullptr, {}};
    resource_->Read(base::Context::Background(), req, resp);
    ASSERT_FALSE(resp.diagnostics.HasError());
    imageShareModel got;
    ASSERT_FALSE(resp.state.Get(got).HasError());
    EXPECT_EQ(got.ProjectIds, stringSet(c.want));
  }
  // The image gone: a delete counts its shares as revoked.
  fake_.Delete("/v1/projects/p-one/compute/images/img-1");
  // The unshare is answered with 404 now, and the delete must still end without an error, or a
  // share could not be removed once its image is gone.
  tf::resource::DeleteRequest req{StateOf(Managed({"p-a"})), nullptr};
  tf::resource::DeleteResponse resp{StateOf(Managed({"p-a"})), {}};
  resource_->Delete(base::Context::Background(), req, resp);
  EXPECT_FALSE(resp.diagnostics.HasError());
}

}  // namespace
}  // namespace images
