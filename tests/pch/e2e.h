// The end-to-end scenarios' shared headers: the common test headers and the
// fixture that drives the CLI against the fake platform.
#ifndef VELMORA_TESTS_PCH_E2E_H_
#define VELMORA_TESTS_PCH_E2E_H_

#include "tests/pch/test_common.h"
#include "tests/e2e/velmora_fixture.h"

#endif  // VELMORA_TESTS_PCH_E2E_H_
