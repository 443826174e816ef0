// velmora_compute_image_share's set difference.
#include "internal/resources/images/image_share.h"

#include <gtest/gtest.h>

namespace images {
namespace {

using Strings = std::vector<std::string>;

TEST(ImageShareDiff, AddsAndRemovesSorted) {
  struct Case {
    const char* name;
    Strings wanted, current, add, remove;
  };
  const Case cases[] = {
      {"one swapped", {"p-c", "p-b"}, {"p-b", "p-a"}, {"p-c"}, {"p-a"}},
      {"one added", {"p-b", "p-a"}, {"p-a"}, {"p-b"}, {}},
      {"nothing", {"p-a"}, {"p-a"}, {}, {}},
      {"all gone", {}, {"p-z", "p-a"}, {}, {"p-a", "p-z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = diffProjects(c.wanted, c.current);
    EXPECT_EQ(d.add, c.add);
    EXPECT_EQ(d.remove, c.remove);
  }
}

}  // namespace
}  // namespace images
