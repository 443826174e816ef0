// A create whose new object is read back from its parent's listing
// (`create: {..., settle: listed}`), as codegen/README.md ("A create read
// back from the listing") describes it: the object no call reads alone (a
// role binding, a policy attachment) is found among the members the read's
// listing holds, by the fields the listing matches, as the new object's
// record gives them.
#ifndef VELMORA_TOOLS_TFGEN_LISTED_CREATE_H_
#define VELMORA_TOOLS_TFGEN_LISTED_CREATE_H_

#include <string>
#include <vector>

#include "tools/tfgen/model.h"

namespace tfgen {

// The common::CreateCall of a create of the frame's form, as C++ (its log
// name, key, noun, choice of key, status and texts), for the model `m`;
// the Frame's create and the ListedFrame's share it.
std::string CreateCallOptions(const ApiCall& c);

// The lines of the create of the frame's form up to its settle step (each
// without its newline): the signature, the body, and common::CreateUnderKey
// with the call `send` makes ("t.client.x->CreateXWithResponse(ctx, ...,
// body, {editor})").
std::vector<std::string> CreateHeadLines(const Api& api, const std::string& send);

// True when the section's create reads its new object back from the listing.
bool CreatesListed(const Api& api);

// The ListedFrame's `Create`, or "".
std::string ListedCreateLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_LISTED_CREATE_H_
