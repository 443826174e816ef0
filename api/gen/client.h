// The REST client of the platform's API: include this to use it.
//
// NewClientWithResponses (api/gen/runtime.h) builds the typed client; its
// <Op>WithResponse methods send one request each and return the operation's
// <Op>Response record. Every name of the generated client is in namespace
// gen; see api/README.md for the shape of an operation's functions.
#ifndef VELMORA_API_GEN_CLIENT_H_
#define VELMORA_API_GEN_CLIENT_H_

#include "api/gen/api.gen.h"
#include "api/gen/json.h"
#include "api/gen/runtime.h"
#include "api/gen/types.h"

#endif  // VELMORA_API_GEN_CLIENT_H_
