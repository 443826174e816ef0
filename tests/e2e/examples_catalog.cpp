/*
 * Turns example directories into what an end-to-end run needs: module calls to apply, identifiers
 * to import by, and a verdict on the plan of that import. An identifier's form is split by
 * SplitForm into literals and attributes, and that list serves both directions: Match takes an
 * identifier apart with it, ImportID builds one from state values. Two constant tables keyed by
 * resource type steer the import: kWithoutImport says which types are left out, kImportedChanges
 * which differences are tolerated. No state is kept between calls, but ImportID needs values read
 * before the resource is removed from the state.
 */
#include "tests/e2e/examples_catalog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "tests/e2e/velmora_module.h"
#include "tests/e2e/workspace.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The resource types that cannot be imported: the platform keeps no
// object of their own, or the resource refuses import.
struct WithoutImport {
  std::string_view type;
  std::string_view why;
};

// The reason is also the flag: NotImportable returns it and Importable tests it for emptiness, so
// an entry with an empty reason would count as importable.
constexpr WithoutImport kWithoutImport[] = {
    {"velmora_lb_listener", "import is refused"},
    {"velmora_lb_target", "import is refused"},
    {"velmora_network_dhcp_options_association", "an association, no object of its own"},
    {"velmora_network_route_table_association", "an association, no object of its own"},
    {"velmora_network_vpc_cidr_block_association", "an association, no object of its own"},
    {"velmora_secrets_rotation_schedule", "import is not offered"},
    {"velmora_secrets_secret_version", "import is not offered: the value is never read back"},
};

// One piece of an identifier's form: a literal separator, or an attribute.
struct FormPart {
  // SplitForm starts a new literal with a default-made part, so this must stay false.
  bool attribute = false;
  std::string text;
};

// Cuts the form at angle brackets: "<project_id>/<id>" becomes the attribute project_id, the
// literal "/" and the attribute id. A ">" outside brackets is ordinary literal text.
base::Result<std::vector<FormPart>> SplitForm(std::string_view form) {
  std::vector<FormPart> parts;
  size_t i = 0;
  while (i < form.size()) {
    if (form[i] == '<') {
      const size_t end = form.find('>', i);
      if (end == std::string_view::npos || end == i + 1) {
        return base::Fail(fmt::format("form {:?}: an attribute without its name or closing '>'", form));
      }
      // Match finds the end of an attribute by searching for the literal after it, so two
      // attributes in a row would have no boundary.
      if (!parts.empty() && parts.back().attribute) {
        return base::Fail(fmt::format("form {:?}: two attributes with no separator between them", form));
      }
      parts.push_back({.attribute = true, .text = std::string(form.substr(i + 1, end - i - 1))});
      i = end + 1;
      continue;
    }
    // Consecutive plain characters gather in one part, so literals and attributes strictly
    // alternate and no literal is empty. Match relies on both.
    if (parts.empty() || parts.back().attribute) parts.push_back({});
    parts.back().text += form[i++];
  }
  if (std::none_of(parts.begin(), parts.end(), [](const FormPart& p) { return p.attribute; })) {
    return base::Fail(fmt::format("form {:?} names no attribute", form));
  }
  return parts;
}

// The attributes' values in `id` when it has the shape of `parts`: the
// literals in their places and every attribute a non-empty run that holds
// none of the separators, but the last, which runs to the end (a CIDR
// block's "/" among it); std::nullopt otherwise.
std::optional<std::map<std::string, std::string>> Match(std::string_view id, const std::vector<FormPart>& parts) {
  std::map<std::string, std::string> values;
  size_t at = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    const FormPart& part = parts[k];
    if (!part.attribute) {
      // `at` never passes the end of `id`, so substr cannot throw; when too little text is left it
      // gives a shorter piece, which compares unequal.
      if (id.substr(at, part.text.size()) != part.text) return std::nullopt;
      at += part.text.size();
      continue;
    }
    if (k + 1 == parts.size()) {
      if (at == id.size()) return std::nullopt;
      values[part.text] = std::string(id.substr(at));
      return values;
    }
    // The next part exists here and is a literal, because the last part was handled above and
    // SplitForm allows no adjacent attributes.
    const size_t end = id.find(parts[k + 1].text, at);
    if (end == std::string_view::npos || end == at) return std::nullopt;
    // All literals are checked, not just the next one: with "<a>:<b>/<c>", the identifier
    // "x/y:z/w" would give a the value "x/y", which holds the "/" and is refused as ambiguous.
    for (const FormPart& other : parts) {
      if (!other.attribute && id.substr(at, end - at).find(other.text) != std::string_view::npos) return std::nullopt;
    }
    values[part.text] = std::string(id.substr(at, end - at));
    at = end;
  }
  // Reached with attributes only when the form ends in a literal; text left after that literal
  // means the shapes differ.
  if (at != id.size()) return std::nullopt;
  return values;
}

// The platform's kind prefix of an identifier ("vpc-" of "vpc-0a1b"), or
// "" when it has none.
std::string_view KindPrefix(std::string_view value) {
  // Counts the leading letters, and only a "-" right after them makes a prefix: "vpc-0a1b" stops
  // at 3 and gives "vpc-", while "17", "compute.vcpus" and "VAK0123" give "". The cast is needed
  // because isalpha is undefined for negative char values.
  size_t i = 0;
  while (i < value.size() && std::isalpha(static_cast<unsigned char>(value[i]))) ++i;
  return i > 0 && i < value.size() && value[i] == '-' ? value.substr(0, i + 1) : std::string_view();
}

// Carriage returns are trimmed too, so a line ending in CRLF reads the same as one ending in LF.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string_view NotImportable(std::string_view type) {
  for (const auto& w : kWithoutImport) {
    if (w.type == type) return w.why;
  }
  return "";
}

bool Example::Importable() const { return resource && NotImportable(type).empty(); }

std::string Example::Module() const { return resource ? type : "data_" + type; }

// A resource gives "module.velmora_vpc.velmora_vpc.example"; a data source of the same type gives
// "module.data_velmora_vpc.data.velmora_vpc.example".
std::string Example::Address(std::string_view local) const {
  return fmt::format("module.{}.{}{}", Module(), resource ? "" : "data.", local);
}

base::Result<std::vector<Example>> ListExamples(const fs::path& root) {
  std::vector<Example> out;
  for (const bool resource : {true, false}) {
    const fs::path kind = root / (resource ? "resources" : "data-sources");
    std::error_code ec;
    std::vector<Example> found;
    for (const auto& entry : fs::directory_iterator(kind, ec)) {
      if (entry.is_directory()) {
        found.push_back({.resource = resource, .type = entry.path().filename().string(), .dir = entry.path()});
      }
    }
    // When the directory cannot be opened the iterator starts at its end, so the loop runs zero
    // times and the error is picked up here. Either directory failing this way fails the whole
    // call.
    if (ec) return base::Fail(fmt::format("list {}: {}", kind.string(), ec.message()));
    // Directory iteration has no specified order. The apply test deals examples to shards by
    // index, so a stable order keeps each example in the same shard.
    std::sort(found.begin(), found.end(), [](const Example& a, const Example& b) { return a.type < b.type; });
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

base::Result<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return base::Fail(fmt::format("read {}: cannot open it", path.string()), base::ErrorKind::kIo);
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, but str() still gives "", so it reads as empty text
  // and not as an error.
  text << in.rdbuf();
  return text.str();
}

// A text scan, not an HCL parser: a declaration has to start at the first column, and its default
// has to begin a line of its own to be seen.
std::vector<std::string> VariablesWithoutDefault(std::string_view hcl) {
  constexpr std::string_view kOpen = "variable \"";
  std::vector<std::string> out;
  for (size_t at = hcl.find(kOpen); at != std::string_view::npos; at = hcl.find(kOpen, at + 1)) {
    if (at > 0 && hcl[at - 1] != '\n') continue;
    const size_t name_end = hcl.find('"', at + kOpen.size());
    // find from npos gives npos again, so a missing closing quote is caught by the test below
    // along with a missing brace.
    size_t i = hcl.find('{', name_end);
    if (name_end == std::string_view::npos || i == std::string_view::npos) break;
    // The block's own lines, up to its closing brace.
    int depth = 0;
    const size_t body = i;
    // Starts on the opening brace, so depth goes to 1 at once and returns to 0 at the block's own
    // end; nested braces such as those of a validation block only raise and lower it in between.
    for (; i < hcl.size(); ++i) {
      if (hcl[i] == '{') ++depth;
      if (hcl[i] == '}' && --depth == 0) break;
    }
    std::istringstream lines{std::string(hcl.substr(body, i - body))};
    bool has_default = false;
    for (std::string line; std::getline(lines, line);) {
      const std::string trimmed = Trimmed(line);
      // 7 is the length of "default": the next character that is not a space must be "=", so a
      // name that merely starts with "default" does not count.
      has_default = has_default || (trimmed.starts_with("default") &&
                                    trimmed.find_first_not_of(' ', 7) != std::string::npos &&
                                    trimmed[trimmed.find_first_not_of(' ', 7)] == '=');
    }
    if (!has_default) out.emplace_back(hcl.substr(at + kOpen.size(), name_end - at - kOpen.size()));
  }
  return out;
}

base::Status WriteTextFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing first flushes the buffer, so a write that fails only at that point still shows in the
  // test below.
  out.close();
  if (!out) return base::Fail(fmt::format("write {}", path.string()), base::ErrorKind::kIo);
  return {};
}

// The form comes from the first comment line holding a quote directly followed by "<", so it must
// begin with an attribute; later comments are ignored. Comment lines are never taken as the
// command, even when they mention it.
base::Result<ImportScript> ParseImportScript(std::string_view text) {
  ImportScript script;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    const std::string trimmed = Trimmed(line);
    if (trimmed.starts_with("#")) {
      const size_t open = trimmed.find("\"<");
      if (open == std::string::npos || !script.form.empty()) continue;
      const size_t close = trimmed.find('"', open + 1);
      if (close != std::string::npos) script.form = trimmed.substr(open + 1, close - open - 1);
      continue;
    }
    constexpr std::string_view kCommand = "terraform import ";
    if (!trimmed.starts_with(kCommand)) continue;
    if (!script.address.empty()) return base::Fail("more than one terraform import command");
    std::istringstream words(trimmed.substr(kCommand.size()));
    std::string extra;
    // Exactly two words must follow the command; the attempt to read a third has to fail.
    if (!(words >> script.address >> script.id) || (words >> extra)) {
      return base::Fail(fmt::format("{:?}: want terraform import <address> <id>", trimmed));
    }
  }
  if (script.address.empty()) return base::Fail("no terraform import command");
  if (script.form.empty()) return base::Fail("no comment spelling the identifier's form as \"<attribute>...\"");
  auto parts = SplitForm(script.form);
  if (!parts) return std::unexpected(parts.error());
  // Checking the sample here means that a returned script's identifier matches its form.
  if (!Match(script.id, *parts)) {
    return base::Fail(fmt::format("identifier {:?} does not have the form {:?}", script.id, script.form));
  }
  return script;
}

base::Status SampleLooksReal(const ImportScript& script, std::string_view real_id) {
  auto parts = SplitForm(script.form);
  if (!parts) return std::unexpected(parts.error());
  auto sample = Match(script.id, *parts);
  auto real = Match(real_id, *parts);
  if (!sample || !real) {
    return base::Fail(fmt::format("{:?} or {:?} does not have the form {:?}", script.id, real_id, script.form));
  }
  for (const auto& [name, value] : *real) {
    // The prefix is taken from the real value, so parts without a kind are not compared. For real
    // "p-e2e/vpc-9f8e7d" and sample "web/vpc-0a1b", project_id needs "p-" and "web" fails. Both
    // maps come from the same parts, so the lookups by name find existing keys.
    const std::string_view prefix = KindPrefix(value);
    if (!prefix.empty() && !std::string_view((*sample)[name]).starts_with(prefix)) {
      return base::Fail(fmt::format("<{}> is {:?} in the sample {:?}, but the platform's begin {:?} (such as {:?})", name,
                                    (*sample)[name], script.id, prefix, value));
    }
  }
  return {};
}

base::Result<std::string> ImportID(std::string_view form, const nlohmann::json& values) {
  auto parts = SplitForm(form);
  if (!parts) return std::unexpected(parts.error());
  std::string id;
  for (const FormPart& part : *parts) {
    if (!part.attribute) {
      id += part.text;
      continue;
    }
    const auto it = values.find(part.text);
    // Stays empty for a missing attribute, a null, a boolean, a fraction or an empty string, so
    // one check below refuses them all.
    std::string value;
    if (it != values.end() && it->is_string()) value = it->get<std::string>();
    if (it != values.end() && it->is_number_integer()) value = std::to_string(it->get<long long>());
    if (value.empty()) {
      return base::Fail(fmt::format("form {:?}: the state has no value for {:?}", form, part.text));
    }
    id += value;
  }
  return id;
}

namespace {

// The attributes an import leaves to the next apply, by resource type: the
// values the platform never answers or answers in its own form, and so an
// import cannot find as configured.
struct ImportedChange {
  std::string_view type;
  std::string_view attribute;
  std::string_view why;
};

constexpr ImportedChange kImportedChanges[] = {
    {"velmora_acm_dns_credential", "token", "never answered; the next apply sends the configured one"},
    {"velmora_iam_user_password", "password", "the platform keeps no password to read back"},
    {"velmora_db_instance", "skip_final_snapshot", "a setting of the destroy alone; an import reads it as false"},
    {"velmora_notification_channel", "config_json", "the platform answers header values as REDACTED"},
    {"velmora_compute_image_build", "triggers", "kept in the configuration alone; the next apply builds again"},
};

}  // namespace

// Each object is JSON text that the apply test parses and puts at its path. The project and last
// segments of the path agree with projectId and id in the object.
const std::vector<PlatformSeed> kPlatformSeeds = {
    {"/v1/projects/p-web/network/fip-pools/pfip-web",
     R"({"id": "pfip-web", "projectId": "p-web", "metaPoolId": "mfp-public", "cidr": "203.0.113.0/28",
         "region": "region-1", "state": "active", "createdAt": "2026-03-01T10:00:00Z"})"},
};

base::Result<std::string> WriteExampleModules(const fs::path& work, const std::vector<Example>& examples) {
  // Doubled braces are fmt's escape for a single one; the two plain pairs take the provider's
  // address and version.
  const std::string versions = fmt::format(R"(terraform {{
  required_providers {{
    velmora = {{
      source  = "{}"
      version = "{}"
    }}
  }}
}}
)",
                                           kVelmoraAddress, kVelmoraVersion);
  std::string calls;
  for (const Example& example : examples) {
    std::string inputs;
    const fs::path dir = work / "modules" / example.Module();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return base::Fail(fmt::format("create {}: {}", dir.string(), ec.message()), base::ErrorKind::kIo);
    for (const auto& entry : fs::directory_iterator(example.dir)) {
      // Only configuration is copied; import.sh is read from the example's own directory.
      if (entry.path().extension() != ".tf") continue;
      auto text = ReadText(entry.path());
      if (!text) return std::unexpected(text.error());
      if (auto st = WriteTextFile(dir / entry.path().filename(), *text); !st) return std::unexpected(st.error());
      for (const std::string& name : VariablesWithoutDefault(*text)) {
        inputs += fmt::format("  {} = {}\n", name, HCLQuote(kExampleInput));
      }
    }
    // Written after the copying, so it replaces any versions.tf the example brought along.
    if (auto st = WriteTextFile(dir / "versions.tf", versions); !st) return std::unexpected(st.error());
    // The module's label and directory share one name. The source path is relative, so the blocks
    // must go into a root module placed directly in `work`.
    calls += fmt::format("module \"{0}\" {{\n  source = \"./modules/{0}\"\n{1}}}\n\n", example.Module(), inputs);
  }
  return calls;
}

base::Result<ImportScript> ExampleImportScript(const Example& example) {
  auto text = ReadText(example.dir / "import.sh");
  if (!text) return std::unexpected(text.error());
  return ParseImportScript(*text);
}

// The address is a reference and stays unquoted, while the identifier is a string and goes through
// HCLQuote.
std::string ImportBlock(std::string_view address, std::string_view id) {
  return fmt::format("import {{\n  to = {}\n  id = {}\n}}\n\n", address, HCLQuote(id));
}

bool ImportMayChange(std::string_view type, std::string_view attribute) {
  return std::any_of(std::begin(kImportedChanges), std::end(kImportedChanges),
                     [&](const ImportedChange& c) { return c.type == type && c.attribute == attribute; });
}

std::vector<ImportChange> UnexpectedImportChanges(const nlohmann::json& plan, size_t& imported) {
  std::vector<ImportChange> out;
  imported = 0;
  for (const auto& change : plan.value("resource_changes", nlohmann::json::array())) {
    const nlohmann::json c = change.value("change", nlohmann::json::object());
    const nlohmann::json actions = c.value("actions", nlohmann::json::array());
    const bool importing = c.contains("importing");
    // Counted before the no-op test below, because an import with nothing to change is itself a
    // no-op and the caller compares this count with the number of resources it forgot.
    imported += importing ? 1 : 0;
    if (actions == nlohmann::json::array({"no-op"}) || actions == nlohmann::json::array({"read"})) continue;
    const nlohmann::json before = c.value("before", nlohmann::json::object());
    const nlohmann::json after_all = c.value("after", nlohmann::json::object());
    ImportChange found{.address = change.value("address", ""),
                       .type = change.value("type", ""),
                       .importing = importing,
                       .actions = actions.dump()};
    // A change that does not import is reported whatever it touches. An import passes while every
    // differing attribute is tolerated: token alone on velmora_acm_dns_credential is dropped,
    // token plus another attribute is reported with both names, since the loop does not stop
    // early.
    bool allowed = importing;
    for (const auto& [name, after] : after_all.items()) {
      // An attribute absent from `before` reads as null, so it equals a null in `after` and is not
      // a difference.
      if (before.is_object() && before.value(name, nlohmann::json()) == after) continue;
      found.differing.push_back(name);
      allowed = allowed && ImportMayChange(found.type, name);
    }
    if (!allowed) out.push_back(std::move(found));
  }
  return out;
}

}  // namespace e2e
