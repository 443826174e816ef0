// The fake platform's certificate manager: certificates requested from a CA
// (accepted with 202, then "pending_validation" until some reads later they
// are "issued", or "failed" when a test says so), imported as PEM (parsed
// for their names and validity), their attachments, a delete refused with
// 409 while anything uses them, and the paged, filtered list. The control
// routes under /__fake/acm/ steer them; README.md lists them.
#ifndef VELMORA_TESTS_FAKEAPI_ACM_H_
#define VELMORA_TESTS_FAKEAPI_ACM_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the certificate-manager routes, its control routes and a reset
// hook. Called once per FakePlatform.
void InstallAcm(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_ACM_H_
