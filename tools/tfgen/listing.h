// The read that walks a listing, as a description's `api:` section names it
// (codegen/README.md, "A read that walks a listing"): for an object that no
// call reads alone, the list of its parent's members (every page of it, for
// a call that pages), and the member whose fields match the state.
//
// ReadListing reads the form into the section's ApiListing; ListingHeader
// gives codegen/generated/<module>_listing.h, which holds the find
// (`FindListedMember`) and the Frame with the read (`ListedFrame`), and which
// the resource's unit builds on. Pure.
#ifndef VELMORA_TOOLS_TFGEN_LISTING_H_
#define VELMORA_TOOLS_TFGEN_LISTING_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when the step mapping `read` is a read that walks a listing (it
// names `list:`).
bool ListsRead(const YAML::Node& read);

// Reads the listing read `read` of the resource `r` (its attributes and its
// `api:` section so far: record, area and hooks) into `r.api->listing`; the
// refusal's text (after "<file>: api: read: ") when it does not fit.
std::optional<std::string> ReadListing(const YAML::Node& read, Resource& r);

// The header's content; `origin` as for Emit.
std::string ListingHeader(const Resource& r, const std::string& origin);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_LISTING_H_
