// GetProviderSchema's answer of this provider, serialized at build time.
//
// The build runs schema_answer_gen, which asks a provider server of this
// same provider for the answer, the way the CLI does, and writes it into the
// binary; the server of terraform-provider-velmora then passes it on
// without building a schema. schema_answer_test checks it against the
// answer built at run time.
#ifndef VELMORA_INTERNAL_PROVIDER_SCHEMA_ANSWER_H_
#define VELMORA_INTERNAL_PROVIDER_SCHEMA_ANSWER_H_

#include <string>
#include <string_view>

#include "framework/proto/tfplugin6.pb.h"

namespace provider {

// The serialized tfplugin6 GetProviderSchema response (deterministic: map
// entries in key order), or empty in a build that makes none (a cross
// build, which cannot run its own programs): then the server builds it.
std::string_view SchemaAnswer();

// The answer a provider server of this provider gives now, serialized the
// same way.
std::string BuildSchemaAnswer();

// `resp` serialized the same way.
std::string SerializeSchemaAnswer(const tfplugin6::GetProviderSchema::Response& resp);

}  // namespace provider

#endif  // VELMORA_INTERNAL_PROVIDER_SCHEMA_ANSWER_H_
