// What the identity area's source files share: the request guard, body
// reading and identifier formats of the compute area (one lock per area,
// the Idempotency-Key rule of creates), and the area's own knobs.
#ifndef VELMORA_TESTS_FAKEAPI_IAM_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_IAM_CONTEXT_H_

#include <memory>
#include <string>

#include "tests/fakeapi/compute_context.h"

namespace fakeapi::iam {

// Set through PUT /__fake/iam/settings; read and written with ctx->mu held.
struct Knobs {
  int page_size = 0;                       // role-binding pages; 0: one page
  bool repeat_token = false;               // every page names the same next token
  bool group_gone_on_later_pages = false;  // a group's list answers 404 past page 1
};

struct Area {
  compute::Shared ctx;
  std::shared_ptr<Knobs> knobs;
};

inline constexpr const char* kUsers = "/v1/iam/users";
inline constexpr const char* kGroups = "/v1/iam/groups";
inline std::string UserPath(const std::string& id) { return std::string(kUsers) + "/" + id; }
inline std::string GroupPath(const std::string& id) { return std::string(kGroups) + "/" + id; }

void InstallUsers(FakePlatform::State& state, const Area& area);
void InstallBindings(FakePlatform::State& state, const Area& area);
void InstallPolicies(FakePlatform::State& state, const Area& area);
void InstallAttachments(FakePlatform::State& state, const Area& area);
void InstallAccounts(FakePlatform::State& state, const Area& area);
void InstallProfiles(FakePlatform::State& state, const Area& area);
void InstallCatalog(FakePlatform::State& state, const Area& area);

}  // namespace fakeapi::iam

#endif  // VELMORA_TESTS_FAKEAPI_IAM_CONTEXT_H_
