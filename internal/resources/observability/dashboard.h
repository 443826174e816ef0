// velmora_dashboard: a project's dashboard, whose widgets and queries are one
// free JSON object written as text in `body_json`. The constructor is in
// observability.h; these are the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_DASHBOARD_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_DASHBOARD_H_

#include <tuple>

#include "api/gen/observability.gen.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace observability {

struct dashboardModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::StringValue Description;
  tf::types::StringValue BodyJSON;
  tf::types::MapValue Tags = tf::types::MapValue::Null(tf::types::StringType());
  tf::types::StringValue Origin;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &dashboardModel::ID},
      tf::types::Field{"project_id", &dashboardModel::ProjectID},
      tf::types::Field{"name", &dashboardModel::Name},
      tf::types::Field{"display_name", &dashboardModel::DisplayName},
      tf::types::Field{"description", &dashboardModel::Description},
      tf::types::Field{"body_json", &dashboardModel::BodyJSON},
      tf::types::Field{"tags", &dashboardModel::Tags},
      tf::types::Field{"origin", &dashboardModel::Origin},
  };
};

tf::schema::Schema dashboardSchema();

// Copies the platform's record into `model`. `body_json` keeps the model's
// text while it denotes the same JSON value as the answer's body, else takes
// the answer's canonical text; an answer without projectId keeps the
// model's; an empty or absent description is null unless "" is held; a
// configured {} that the platform leaves out stays.
void syncDashboardState(const base::Context& ctx, dashboardModel& model, const gen::Dashboard& dashboard,
                        tf::diag::Diagnostics& diags);

// Create: scope "velmora_dashboard/<project>/<name>", fingerprint
// <project>|<name>. Update: scope "velmora_dashboard/update/<id>",
// fingerprint <display_name>|<description>|<body_json as planned>, then the
// tags.
common::IdempotencyInputs dashboardCreateIdempotency(const dashboardModel& model);
common::IdempotencyInputs dashboardUpdateIdempotency(const dashboardModel& model);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_DASHBOARD_H_
