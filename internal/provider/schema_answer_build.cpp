/*
 * Gets the schema answer by calling an in-process provider server directly, with logging off, and
 * turns it into bytes whose map order is repeatable, so that two answers can be compared byte for
 * byte.
 */
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "framework/log/logger.h"
#include "framework/server/provider_server.h"
#include "internal/provider/provider.h"
#include "internal/provider/schema_answer.h"

namespace provider {

std::string BuildSchemaAnswer() {
  tf::log::Logger logger(tf::log::Level::kOff, [](std::string_view) {});
  tf::server::ProviderServer server(New(kVersion), &logger);
  tfplugin6::GetProviderSchema::Request req;
  tfplugin6::GetProviderSchema::Response resp;
  (void)server.GetProviderSchema(nullptr, &req, &resp);
  return SerializeSchemaAnswer(resp);
}

std::string SerializeSchemaAnswer(const tfplugin6::GetProviderSchema::Response& resp) {
  std::string bytes;
  {
    // The inner scope destroys both streams before `bytes` is returned; until then the string can
    // still carry unused buffer space at its end.
    google::protobuf::io::StringOutputStream stream(&bytes);
    google::protobuf::io::CodedOutputStream out(&stream);
    out.SetSerializationDeterministic(true);
    resp.SerializeToCodedStream(&out);
  }
  return bytes;
}

}  // namespace provider
