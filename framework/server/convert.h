// Conversions between the wire messages and the framework's own types:
// dynamic values, attribute paths, diagnostics and schemas.
#ifndef VELMORA_FRAMEWORK_SERVER_CONVERT_H_
#define VELMORA_FRAMEWORK_SERVER_CONVERT_H_

#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/proto/tfplugin6.pb.h"
#include "framework/schema/schema.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/type.h"
#include "framework/tftypes/value.h"

namespace tf::server {

// A DynamicValue of `type`: msgpack when present, else JSON; an absent
// message or one with both fields empty is a null of `type`.
base::Result<tftypes::Value> DecodeDynamicValue(const tfplugin6::DynamicValue& dv,
                                                const tftypes::Type& type);
// Writes `v` as msgpack.
void EncodeDynamicValue(const tftypes::Value& v, const tftypes::Type& type,
                        tfplugin6::DynamicValue* out);
// Writes `v` as msgpack when it has the schema's type; otherwise adds an
// error naming `what` and writes nothing (the CLI then reads a null).
bool EncodeResult(const tftypes::Value& v, const tftypes::Type& type, std::string_view what,
                  tfplugin6::DynamicValue* out, diag::Diagnostics& diags);

// Set-element steps cannot be addressed on the wire: the path stops at the set.
void PathToProto(const tftypes::AttributePath& path, tfplugin6::AttributePath* out);
tftypes::AttributePath PathFromProto(const tfplugin6::AttributePath& path);

void DiagnosticsToProto(const diag::Diagnostics& diags,
                        google::protobuf::RepeatedPtrField<tfplugin6::Diagnostic>* out);

void SchemaToProto(const schema::Schema& s, tfplugin6::Schema* out);

}  // namespace tf::server

#endif  // VELMORA_FRAMEWORK_SERVER_CONVERT_H_
