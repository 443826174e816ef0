// The settle step of a create whose new object is read back and judged
// still alive by the resource itself: a record that shows its end in a
// field of its own (a secret scheduled for deletion, a key revoked) or that
// no longer is what the create asked for (a version that lost the stage it
// was put under). Such an object is the answer of an earlier create,
// replayed under the same key, and CreateUnderKey sends once more under a
// fresh key.
//
//   common::ReadBackAlive(t.client, &gen::Secret::Id, [&](const std::string& id) {
//     return t.client.secrets->GetSecretWithResponse(ctx, project, id);
//   }, secrets::secretAlive, m)
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_ALIVE_READ_BACK_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_ALIVE_READ_BACK_H_

#include <string>
#include <type_traits>
#include <utility>

#include "internal/resources/common/create.h"

namespace common {

// The settle step of a create whose object the Get call `get(record.*id)`
// reads back: gone on 404 or when `alive` does not hold of the record as
// read, else that record; the error of a call that failed or of another
// answer. `alive` is a judge of the record (`bool(const Record&)`) or of the
// model the create was made from and the record (`bool(const Model&, const
// Record&)`). `client`, `model` and what `get` refers to must outlive the
// step.
template <typename Client, typename Record, typename Get, typename Alive, typename Model>
auto ReadBackAlive(const Client& client, std::string Record::*id, Get get, Alive alive, const Model& model) {
  return [&client, &model, id, read = std::move(get), judge = std::move(alive)](const Record& made) -> Settled<Record> {
    return LiveRecord(client, read(static_cast<const std::string&>(made.*id)), [&](const Record& now) -> bool {
      if constexpr (std::is_invocable_r_v<bool, const Alive&, const Model&, const Record&>) {
        return judge(model, now);
      } else {
        return judge(now);
      }
    });
  };
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_ALIVE_READ_BACK_H_
