// The fixture of the backup tests over the wire, which both halves of them
// use (backup_test.cpp, backup_answers_test.cpp).
#ifndef VELMORA_API_TESTS_BACKUP_FIXTURE_H_
#define VELMORA_API_TESTS_BACKUP_FIXTURE_H_

#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen::areatest {

// A fake platform whose every /v1/ request gets the answer set last with
// Answer() (204 without a body until then).
class BackupApi : public AnsweringTest {
 protected:
  BackupApi() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

}  // namespace gen::areatest

#endif  // VELMORA_API_TESTS_BACKUP_FIXTURE_H_
