// A small provider built on the framework, for the framework's own
// end-to-end tests under a real CLI. Not shipped.
//
// Provider "vtest", configured with `store_dir`: a directory where its
// resource types keep their objects as JSON files, so that objects outlive
// the provider process between CLI phases.
//
//   resource vtest_thing:  id (computed, kept), name (required), size
//     (optional+computed; defaults to the length of name when unset),
//     labels (optional map), zone (optional, replaces on change),
//     created (computed, kept), create_delay_ms (optional: Create waits
//     that long first, ending early when the call is cancelled)
//   resource vtest_gadget: see gadget.h
//   data source vtest_lookup: id (required) -> name, size
#ifndef VELMORA_TESTS_TESTPROVIDER_TESTPROVIDER_H_
#define VELMORA_TESTS_TESTPROVIDER_TESTPROVIDER_H_

#include <memory>

#include "framework/provider/provider.h"

namespace testprovider {

inline constexpr const char* kAddress = "registry.velmora.test/velmora-works/vtest";

std::unique_ptr<tf::provider::Provider> New();

}  // namespace testprovider

#endif  // VELMORA_TESTS_TESTPROVIDER_TESTPROVIDER_H_
