/*
 * Ties the image service's DELETE to a wait that reads the image until it is gone, with one judge
 * deciding after a read whether to go on, stop or fail.
 */
#include "internal/resources/common/image_delete.h"

#include "internal/resources/common/judged_delete.h"
#include "internal/resources/common/waited_delete.h"

namespace common {

base::Result<gen::DeleteImageResponse> DeleteImageWaited(const frameTools& t, const base::Context& ctx,
                                                         const std::string& project, const std::string& id,
                                                         const gen::DeleteImageParams* params,
                                                         const velmoraclient::PollOptions& options,
                                                         std::string_view stuck, std::string_view gone) {
  const auto judge = [&](const gen::Image& r) -> base::Result<bool> {
    // Tested before `gone`, so an image in "error" fails the wait whichever state the caller
    // counts as gone. An absent reason and an empty one give the same text.
    if (r.State.Value() == "error") {
      const std::string reason = r.StateReason && !r.StateReason->empty() ? *r.StateReason : "no reason reported";
      return base::Fail("image " + r.Id + " entered state \"error\" during delete" + std::string(stuck) + ": " +
                        reason);
    }
    // With `gone` empty this is false for every state, so the judge alone never ends the wait as
    // done.
    return !gone.empty() && r.State.Value() == gone;
  };
  return DeletedAndWaited(t, t.client.images->DeleteImageWithResponse(ctx, project, id, params), kAcceptedTyped, [&] {
    return WaitJudgedGone(
        ctx, t.clock, options, id,
        [&](const base::Context& c) { return t.client.images->GetImageWithResponse(c, project, id); }, judge);
  });
}

}  // namespace common
