// The generated code of one type as a reviewer reads it (`tfgen --print
// velmora_dns_record_set`): the files of its modules one after the other,
// each under a line naming it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_PRINTED_H_
#define VELMORA_TOOLS_TFGEN_PRINTED_H_

#include <map>
#include <string>

namespace tfgen {

// True when the description `text` is of `type` ("velmora_dns_record_set"):
// its top-level line `type: <type>`.
bool DescribesType(const std::string& text, const std::string& type);

// The files Emit gives, in its order, each after the line
// "// ==> <file> <==".
std::string Printed(const std::map<std::string, std::string>& files);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_PRINTED_H_
