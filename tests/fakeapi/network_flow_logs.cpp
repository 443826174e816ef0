// Flow logs: created at once (202), deleted through "deleting" until gone.
#include <string>

#include "base/text.h"
#include "tests/fakeapi/network_context.h"

namespace fakeapi::network {
namespace {

using fakeapi::BadBody;
using fakeapi::NewID;
using fakeapi::NotFound;
using fakeapi::ObjectBody;

// Serves create, read and delete of flow logs, kept as JSON objects in the shared object store
// under their project and id. A create checks the body first, then that the watched VPC, subnet or
// network interface exists, and stores the log already "active", with no walk to wait for. A
// delete starts a walk that later reads move along, so the log shows "deleting" before it turns
// into a 404. The handlers run inside Guard, under the area's lock, so the check and the write of
// one request are not interleaved with another's.
std::string FlowLogPath(const std::string& project, const std::string& id) {
  return NetworkPath(project, "flow-logs") + id;
}

Reply CreateFlowLog(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string project = r.vars.at("projectId");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string type = f.Required("resourceType");
  const std::string target = f.Required("resourceId");
  const std::string group = f.Required("logGroupId");
  auto traffic = f.String("trafficType");
  auto tags = f.Tags("tags");
  // An empty type skips this check, as a missing member is Required's to report.
  if (!type.empty() && type != "vpc" && type != "subnet" && type != "networkInterface") {
    f.Fail("resourceType", "must be vpc, subnet or networkInterface");
  }
  if (traffic && *traffic != "reject" && *traffic != "accept" && *traffic != "all") {
    f.Fail("trafficType", "must be reject, accept or all");
  }
  if (!f.ok()) return f.Problem(path);
  // This version of the platform captures rejected traffic only.
  if (traffic && *traffic != "reject") {
    // "accept" and "all" are known words, so they pass the check above and end here as
    // UNSUPPORTED, while "drop" is a problem of the body. A missing trafficType passes both and is
    // stored as "reject".
    return ProblemReply(400, "UNSUPPORTED", "trafficType " + base::Quote(*traffic) + " is not supported yet", path);
  }
  // Past f.ok() the type is one of the three, so the last branch stands for networkInterface.
  const char* collection = type == "vpc" ? "vpcs" : type == "subnet" ? "subnets" : "network-interfaces";
  auto scope = ctx->base.Read(NetworkPath(project, collection) + target);
  if (!scope) return ProblemReply(400, "INVALID_ARGUMENT", type + " " + base::Quote(target) + " not found", path);
  // A VPC is its own scope; a subnet or an interface lends the vpcId it was stored with. When that
  // is empty the log gets no vpcId at all.
  const std::string vpc = type == "vpc" ? target : scope->value("vpcId", std::string());
  Json log = {{"id", NewID("fl-")},
              {"projectId", project},
              {"resourceType", type},
              {"resourceId", target},
              {"trafficType", "reject"},
              {"logGroupId", group},
              {"state", "active"},
              {"createdAt", PlatformTime()},
              {"createdBy", compute::kCaller},
              {"updatedAt", PlatformTime()}};
  if (!vpc.empty()) log["vpcId"] = vpc;
  if (tags && !tags->empty()) log["tags"] = *tags;
  ctx->base.store.Put(FlowLogPath(project, log["id"]), log);
  return Reply::JSON(202, log);
}

}  // namespace

void InstallFlowLogs(FakePlatform::State& state, const Shared& ctx) {
  const std::string one = "/v1/projects/{projectId}/network/flow-logs/{flowLogId}";
  state.AddBuiltin("POST", "/v1/projects/{projectId}/network/flow-logs", Guard(ctx, CreateFlowLog));
  state.AddBuiltin("GET", one, Guard(ctx, [](const Shared& c, const Request& r) {
                     auto log = c->base.Read(FlowLogPath(r.vars.at("projectId"), r.vars.at("flowLogId")));
                     return log ? Reply::JSON(200, *log) : NotFound(r.path, "flow log " + base::Quote(r.vars.at("flowLogId")));
                   }));
  state.AddBuiltin("DELETE", one, Guard(ctx, [](const Shared& c, const Request& r) {
                     const std::string path = FlowLogPath(r.vars.at("projectId"), r.vars.at("flowLogId"));
                     if (!c->base.Read(path)) return NotFound(r.path, "flow log " + base::Quote(r.vars.at("flowLogId")));
                     c->base.Begin(path, DeleteWalk());
                     // Fetched again after Begin, so that the reply shows the log as the walk left
                     // it and not as it was before the delete.
                     return Reply::JSON(202, *c->base.store.Get(path));
                   }));
}

}  // namespace fakeapi::network
