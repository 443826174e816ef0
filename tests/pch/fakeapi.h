// The third-party and standard headers that the fake platform's units
// share: the HTTP server, nlohmann/json and the standard library.
#ifndef VELMORA_TESTS_PCH_FAKEAPI_H_
#define VELMORA_TESTS_PCH_FAKEAPI_H_

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#endif  // VELMORA_TESTS_PCH_FAKEAPI_H_
