// What nearly every test unit includes, parsed once per build: GoogleTest,
// GoogleMock, nlohmann/json, fmt and the standard library. velmora_test
// precompiles it (cmake/Warnings.cmake); a unit still includes what it uses.
#ifndef VELMORA_TESTS_PCH_TEST_COMMON_H_
#define VELMORA_TESTS_PCH_TEST_COMMON_H_

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#endif  // VELMORA_TESTS_PCH_TEST_COMMON_H_
