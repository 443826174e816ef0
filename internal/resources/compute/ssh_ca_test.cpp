/*
 * Checks of the SSH CA resource that need no server: which settings PutBody puts in the request,
 * and what an import writes to the state. Both go through the generated resource code.
 */
#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_ssh_ca_api.h"
#include "codegen/generated/resource_ssh_ca_resource.h"

namespace compute {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

TEST(SSHCARequest, SendsOnlyTheKnownSettings) {
  resource_ssh_ca::SshCaModel m;
  m.HostCertMaxValiditySeconds = types::Int64Value::Unknown();
  // A known 0 is a configured value and has to be sent, unlike the unknown above it.
  m.RotationGraceWindowSeconds = types::Int64Value::Known(0);
  m.UserCertMaxValiditySeconds = types::Int64Value::Known(7200);
  tf::diag::Diagnostics diags;
  const gen::SSHCAConfigRequest body = resource_ssh_ca::PutBody(m, diags);
  EXPECT_FALSE(body.HostCertMaxValiditySeconds);
  EXPECT_EQ(body.RotationGraceWindowSeconds, 0);
  // This one was never assigned in the model, and it is left out just as the unknown one is.
  EXPECT_FALSE(body.UserCertDefaultValiditySeconds);
  EXPECT_EQ(body.UserCertMaxValiditySeconds, 7200);
}

TEST(SSHCAImport, TheIdentifierBecomesProjectAndIdUnchanged) {
  const base::Context ctx = base::Context::Background();
  auto r = resource_ssh_ca::NewResource();
  resource::SchemaResponse schema;
  r->Schema(ctx, {}, schema);
  // The padded identifier shows that nothing trims or normalizes the input.
  for (const std::string id : {"p-1", " p-1 "}) {
    resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
    // The cast to a reference throws if the resource does not support import, which fails the
    // test.
    dynamic_cast<resource::ResourceWithImportState&>(*r).ImportState(ctx, {.id = id}, resp);
    ASSERT_FALSE(resp.diagnostics.HasError());
    types::StringValue project, got;
    resp.state.GetAttribute(AttributePath().WithAttributeName("project_id"), project);
    resp.state.GetAttribute(AttributePath().WithAttributeName("id"), got);
    EXPECT_EQ(project.ValueString(), id);
    EXPECT_EQ(got.ValueString(), id);
  }
}

}  // namespace
}  // namespace compute
