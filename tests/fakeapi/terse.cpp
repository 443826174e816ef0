/*
 * Shortens JSON answers to what an API description calls for. Load turns the YAML descriptions of
 * a directory into JSON and lists their operations; after that the data is only read. Terse finds
 * the operation for a request and the schema of its answer, and Walk rebuilds the body by that
 * schema, leaving out optional members that say nothing. A Node pairs a pointer to a schema with
 * the name of the file it stands in, because a "$ref" without a file name is local to that file.
 */
#include "tests/fakeapi/terse.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/text.h"

namespace fakeapi {
namespace {

using Json = nlohmann::json;

// A YAML scalar as JSON: quoted ones are strings; plain ones are null, a
// boolean, an integer or a number when they read as one (YAML 1.2's core
// schema), text otherwise.
Json ScalarToJson(const YAML::Node& node) {
  const std::string& text = node.Scalar();
  // yaml-cpp tags quoted scalars with "!", so a quoted "200" stays text while a plain 200 becomes
  // a number.
  if (node.Tag() == "!") return text;
  if (text == "~" || text == "null" || text == "Null" || text == "NULL" || text.empty()) return nullptr;
  if (text == "true" || text == "True" || text == "TRUE") return true;
  if (text == "false" || text == "False" || text == "FALSE") return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  const long long i = std::strtoll(begin, &end, 10);
  // The whole text must be used up: "1.5" stops at the point here and is read by strtod below,
  // while "1.2.3" fails both and stays text.
  if (end != begin && *end == '\0') return i;
  const double d = std::strtod(begin, &end);
  // strtod also accepts "inf" and "nan"; asking for a digit keeps such words as text.
  if (end != begin && *end == '\0' && text.find_first_of("0123456789") != std::string::npos) return d;
  return text;
}

Json YAMLToJson(const YAML::Node& node) {
  switch (node.Type()) {
    case YAML::NodeType::Scalar:
      return ScalarToJson(node);
    case YAML::NodeType::Sequence: {
      Json out = Json::array();
      for (const auto& item : node) out.push_back(YAMLToJson(item));
      return out;
    }
    case YAML::NodeType::Map: {
      Json out = Json::object();
      // Keys are taken as raw text, so an unquoted response code 200 becomes "200", the form
      // AnswerSchema looks up.
      for (const auto& entry : node) out[entry.first.Scalar()] = YAMLToJson(entry.second);
      return out;
    }
    default:
      return nullptr;
  }
}

// Empty segments are dropped: "/v1//a/" gives "v1" and "a", so a trailing slash makes no
// difference to Find.
std::vector<std::string> PathSegments(std::string_view path) {
  std::vector<std::string> out;
  for (auto& s : base::Split(path, "/")) {
    if (!s.empty()) out.push_back(std::move(s));
  }
  return out;
}

bool IsParameter(const std::string& segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// A value a terse platform leaves out of an optional member.
bool IsEmpty(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return true;
    case Json::value_t::boolean:
      return !v.get<bool>();
    case Json::value_t::string:
      return v.get_ref<const std::string&>().empty();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return v == 0;
    case Json::value_t::array:
    case Json::value_t::object:
      return v.empty();
    default:
      return false;
  }
}

bool Requires(const Json& schema, const std::string& member) {
  // An id is kept even when it is empty and the schema does not require it.
  if (member == "id") return true;
  auto it = schema.find("required");
  if (it == schema.end() || !it->is_array()) return false;
  return std::find(it->begin(), it->end(), Json(member)) != it->end();
}

}  // namespace

base::Result<std::shared_ptr<const AnswerSchemas>> AnswerSchemas::Load(const std::string& dir) {
  std::shared_ptr<AnswerSchemas> out(new AnswerSchemas());
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".yaml") files.push_back(entry.path());
  }
  if (ec) return base::Fail("read the API descriptions in " + dir + ": " + ec.message());
  if (files.empty()) return base::Fail("no API description (*.yaml) in " + dir);
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    try {
      // Keyed by the bare file name, because Resolve looks up the part of a "$ref" before "#" as
      // it is written.
      out->documents_[file.filename().string()] = YAMLToJson(YAML::LoadFile(file.string()));
    } catch (const YAML::Exception& e) {
      return base::Fail("read " + file.string() + ": " + e.what());
    }
  }
  for (const auto& [file, doc] : out->documents_.items()) {
    auto paths = doc.find("paths");
    if (paths == doc.end() || !paths->is_object()) continue;
    for (const auto& [path, item] : paths->items()) {
      for (const auto& [method, op] : item.items()) {
        if (!op.is_object() || !op.contains("responses")) continue;
        Operation o{method, PathSegments(path), 0, file, op["responses"]};
        o.literal_segments = static_cast<int>(
            std::count_if(o.segments.begin(), o.segments.end(),
                          [](const std::string& s) { return !IsParameter(s); }));
        out->operations_.push_back(std::move(o));
      }
    }
  }
  return std::shared_ptr<const AnswerSchemas>(std::move(out));
}

AnswerSchemas::Node AnswerSchemas::Resolve(Node node) const {
  // The bound of 32 hops ends a circle of references.
  for (int hops = 0; node.schema != nullptr && node.schema->is_object() && hops < 32; ++hops) {
    auto ref = node.schema->find("$ref");
    if (ref == node.schema->end() || !ref->is_string()) return node;
    const std::string& target = ref->get_ref<const std::string&>();
    const auto hash = target.find('#');
    if (hash == std::string::npos) return {};
    // From a.yaml, "#/x" stays in a.yaml while "b.yaml#/x" moves to b.yaml, and a local reference
    // found there is then looked up in b.yaml.
    std::string file = hash == 0 ? node.file : target.substr(0, hash);
    auto doc = documents_.find(file);
    if (doc == documents_.end()) return {};
    try {
      const Json::json_pointer pointer(target.substr(hash + 1));
      if (!doc->contains(pointer)) return {};
      node = {&doc->at(pointer), std::move(file)};
    } catch (const Json::exception&) {
      return {};
    }
  }
  return node.schema != nullptr && node.schema->is_object() ? node : Node{};
}

const AnswerSchemas::Operation* AnswerSchemas::Find(std::string_view method,
                                                    std::string_view path) const {
  const std::string m = base::ToLower(method);
  const auto segs = PathSegments(path);
  const Operation* best = nullptr;
  for (const auto& op : operations_) {
    if (op.method != m || op.segments.size() != segs.size()) continue;
    bool ok = true;
    for (std::size_t i = 0; ok && i < segs.size(); ++i) {
      ok = IsParameter(op.segments[i]) || op.segments[i] == segs[i];
    }
    // More literal segments win: GET /v1/users/me takes "/v1/users/me" with 3 over
    // "/v1/users/{id}" with 2. On a tie the first one found stays.
    if (ok && (best == nullptr || op.literal_segments > best->literal_segments)) best = &op;
  }
  return best;
}

AnswerSchemas::Node AnswerSchemas::AnswerSchema(const Operation& op, int status) const {
  auto schema_of = [&](const Json& response) -> Node {
    // The response may itself be a "$ref" into another file, so its schema is resolved against
    // r.file and not op.file.
    Node r = Resolve({&response, op.file});
    if (r.schema == nullptr) return {};
    auto content = r.schema->find("content");
    if (content == r.schema->end() || !content->is_object()) return {};
    for (const auto& [type, media] : content->items()) {
      if (type.find("json") == std::string::npos || type.find("problem") != std::string::npos)
        continue;
      if (media.is_object() && media.contains("schema")) return Resolve({&media["schema"], r.file});
    }
    return {};
  };
  if (auto it = op.responses.find(std::to_string(status)); it != op.responses.end()) {
    if (Node n = schema_of(*it); n.schema != nullptr) return n;
  }
  // A status that yields no schema of its own borrows the first one found among the 2xx answers,
  // in the order of their codes.
  for (const auto& [code, response] : op.responses.items()) {
    if (code.starts_with("2")) {
      if (Node n = schema_of(response); n.schema != nullptr) return n;
    }
  }
  return {};
}

Json AnswerSchemas::Walk(Node node, Json value) const {
  node = Resolve(node);
  if (node.schema == nullptr) return value;
  const Json& s = *node.schema;

  // A union: the first variant whose required members the value has.
  if (auto one_of = s.find("oneOf"); one_of != s.end() && one_of->is_array()) {
    if (!value.is_object()) return value;
    for (const auto& variant : *one_of) {
      Node v = Resolve({&variant, node.file});
      if (v.schema == nullptr) continue;
      bool fits = true;
      if (auto req = v.schema->find("required"); req != v.schema->end() && req->is_array()) {
        // A variant without a required list fits any object, so the order of the variants matters.
        for (const auto& r : *req) fits = fits && r.is_string() && value.contains(r);
      }
      if (fits) return Walk(v, std::move(value));
    }
    return value;
  }

  if (value.is_array()) {
    auto items = s.find("items");
    if (items == s.end()) return value;  // free-form
    Json out = Json::array();
    // Elements are added from last to first: [1, 2, 3] comes out as [3, 2, 1]. Without an item
    // schema the array has already been returned unchanged.
    for (auto it = value.rbegin(); it != value.rend(); ++it) {
      out.push_back(Walk({&*items, node.file}, std::move(*it)));
    }
    return out;
  }
  if (!value.is_object()) return value;

  auto props = s.find("properties");
  auto extra = s.find("additionalProperties");
  const bool extra_schema = extra != s.end() && extra->is_object() && !extra->empty();
  if (props == s.end() || !props->is_object()) {
    // A map: its entries are data, each walked by the entries' schema.
    if (!extra_schema) return value;  // free-form
    // No entry is left out here, not even an empty one; only its contents can get shorter.
    for (auto& [key, entry] : value.items()) entry = Walk({&*extra, node.file}, std::move(entry));
    return value;
  }
  // A record. Keys it does not declare are kept as they are in an open
  // record and left out like optional members in a closed one.
  const bool open = extra != s.end() && !(extra->is_boolean() && !extra->get<bool>());
  Json out = Json::object();
  for (auto& [key, member] : value.items()) {
    auto p = props->find(key);
    // A record without additionalProperties counts as closed. Even there an undeclared member is
    // dropped only when it is empty.
    if (p == props->end()) {
      if (open || !IsEmpty(member)) out[key] = std::move(member);
      continue;
    }
    if (!Requires(s, key)) {
      // Left out only where its absence means the same value: the declared
      // default where there is one (a false flag that defaults to true
      // stays), else the type's empty value.
      Node ps = Resolve({&*p, node.file});
      const auto def = ps.schema != nullptr ? ps.schema->find("default") : Json::const_iterator();
      // With a default of 10, a value of 10 goes and 0 stays; without a default, 0 goes.
      if (ps.schema != nullptr && def != ps.schema->end() ? *def == member : IsEmpty(member)) continue;
    }
    // Emptiness was judged before this walk, so an optional {"b": 0} with an optional b comes out
    // as {} and is still kept.
    out[key] = Walk({&*p, node.file}, std::move(member));
  }
  return out;
}

// A request that matches no operation, or whose answer has no schema, gets its body back
// unchanged.
Json AnswerSchemas::Terse(std::string_view method, std::string_view path, int status,
                          Json body) const {
  const Operation* op = Find(method, path);
  if (op == nullptr) return body;
  Node schema = AnswerSchema(*op, status);
  if (schema.schema == nullptr) return body;
  return Walk(schema, std::move(body));
}

}  // namespace fakeapi
