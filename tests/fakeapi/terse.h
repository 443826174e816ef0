// Terse answers: what a platform that leaves out whatever it may leave out
// would send. The fake's answer path runs every 2xx JSON answer of a /v1/
// request through AnswerSchemas::Terse while the terse switch is on; what
// the store keeps is unchanged.
//
// The shapes come from the API's own description (api/openapi/*.yaml, read
// once when the switch is first turned on): per method and path the schema
// of the answer, with its records' `required` lists and their members'
// `default`s.
#ifndef VELMORA_TESTS_FAKEAPI_TERSE_H_
#define VELMORA_TESTS_FAKEAPI_TERSE_H_

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace fakeapi {

class AnswerSchemas {
 public:
  // Reads every *.yaml of `dir` (OpenAPI 3.0 descriptions that may refer to
  // each other's nodes).
  static base::Result<std::shared_ptr<const AnswerSchemas>> Load(const std::string& dir);

  // `body`, the answer with `status` to `method` on `path`, made terse: each
  // member its record does not require (`id` always stays) is left out when
  // it is false, "", 0, [], {}, null or equal to its declared default, and
  // every array the schema declares comes in reversed order, at any depth.
  // Values of free-form schemas (no properties, items or entries declared)
  // are kept as they are. An answer of an operation the description does
  // not have comes back unchanged.
  nlohmann::json Terse(std::string_view method, std::string_view path, int status,
                       nlohmann::json body) const;

  // Where one operation's answers are described.
  struct Operation {
    std::string method;                 // lower case
    std::vector<std::string> segments;  // "{x}" for a parameter
    int literal_segments = 0;
    std::string file;           // the document the operation is in
    nlohmann::json responses;   // status -> the response node as written
  };

 private:
  AnswerSchemas() = default;

  // A schema node and the document its references are relative to.
  struct Node {
    const nlohmann::json* schema = nullptr;
    std::string file;
  };
  // `node` with every $ref followed; a null schema when a reference is broken.
  Node Resolve(Node node) const;
  const Operation* Find(std::string_view method, std::string_view path) const;
  // The JSON schema of the answer with `status` (else of the operation's
  // first 2xx answer); a null schema when there is none.
  Node AnswerSchema(const Operation& op, int status) const;
  nlohmann::json Walk(Node schema, nlohmann::json value) const;

  nlohmann::json documents_ = nlohmann::json::object();  // file name -> document
  std::vector<Operation> operations_;
};

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_TERSE_H_
