// Texts of a key's inputs beside the plain ones of their kind (`api: keys:`,
// codegen/README.md, "A key's texts of its own"): a name that takes its final
// dot (`with_final_dot:` of a key), an int64 that tells null and unknown from
// a number (`{attribute: marked}` in a fingerprint), an int64 counted as zero
// while another input is known (`{attribute: {zero_while: other}}` in a
// fingerprint), and a single nested
// object's members quoted and joined (`{attribute: {quoted: [members]}}` in
// the extras). Each reader gives the C++ text of the input, or the refusal's
// text after `where` ("api: keys: <step>"). Pure.
#ifndef VELMORA_TOOLS_TFGEN_KEY_TEXTS_H_
#define VELMORA_TOOLS_TFGEN_KEY_TEXTS_H_

#include <expected>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `with_final_dot` of the key mapping `n`: string attributes, each
// named by the scope or the fingerprint, whose text there becomes
// common::withTrailingDot of it. Nothing to do without the key.
std::expected<void, std::string> ReadFinalDots(const YAML::Node& n, const std::vector<Attribute>& attributes,
                                               const std::string& where, ApiKey& key);

// True for a fingerprint entry `{attribute: marked}`.
bool IsMarkedInput(const YAML::Node& e);
// Its text: an int64 attribute's digits, "<null>" or "<unknown>".
std::expected<std::string, std::string> MarkedInput(const YAML::Node& e, const std::vector<Attribute>& attributes,
                                                    const std::string& where);

// True for a fingerprint entry `{attribute: {zero_while: other}}`.
bool IsZeroWhileInput(const YAML::Node& e);
// Its text: an int64 attribute's Int64OrZero text, "0" while the other
// attribute is known (the platform then takes no value of it).
std::expected<std::string, std::string> ZeroWhileInput(const YAML::Node& e, const std::vector<Attribute>& attributes,
                                                       const std::string& where);

// True for an extra `{attribute: {quoted: [members]}}`.
bool IsQuotedExtra(const YAML::Node& e);
// Its velmoraclient::Extra: the single nested attribute's string members,
// each base::Quote'd, joined by ":" ("" while the object is null or
// unknown), set while the object is known.
std::expected<std::string, std::string> QuotedExtra(const YAML::Node& e, const Resource& r, const std::string& where);

// The headers the texts above need, for a key's parts `parts`.
std::vector<std::string> KeyTextIncludes(const std::vector<std::string>& parts);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEY_TEXTS_H_
