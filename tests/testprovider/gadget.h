// vtest_gadget: the test provider's resource for the framework's plan
// semantics under a real CLI, read and written through typed models.
//
//   id             computed, kept (UseStateForUnknown)
//   name           required
//   serial         computed, made by the platform on create
//   status         optional+computed: "active" unless configured
//   label          optional+computed, kept: the name unless configured
//   tier           optional+computed, static default "standard"
//   zone           optional, replaces on change
//   ratio          optional number, kept exactly as configured
//   weight         optional float64; the platform keeps a double
//   big            optional int64
//   secret         optional, sensitive
//   password       optional, sensitive and write-only; the platform keeps
//                  only password_hash (computed: its SHA-256 in hex)
//   disks          optional list of {size (required, at least 1),
//                  serial (computed)}
//   mounts         optional set of {path (required), mode
//                  (optional+computed: "rw" unless configured)}; the
//                  platform lists them in reverse order of path
//   network        optional single {vpc (required), mtu (optional+computed,
//                  default 1500), address (computed)}
//
// Import takes an id, or "<zone>/<id>" (both set, the zone checked by the
// read that follows). Switches for tests, as files in the store directory:
// "fail-next-create" makes the next Create fail after the object exists.
#ifndef VELMORA_TESTS_TESTPROVIDER_GADGET_H_
#define VELMORA_TESTS_TESTPROVIDER_GADGET_H_

#include <memory>

#include "framework/resource/resource.h"

namespace testprovider {

std::unique_ptr<tf::resource::Resource> NewGadgetResource();

}  // namespace testprovider

#endif  // VELMORA_TESTS_TESTPROVIDER_GADGET_H_
