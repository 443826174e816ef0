/*
 * Matches a lifecycle state exactly and case-sensitively, with no prefix rule.
 */
#include "internal/resources/asg/frame.h"

namespace asg {

bool memberLive(std::string_view s) {
  return s == "Pending" || s == "Standby" || s == "InService" || s == "Pending:Wait" || s == "Pending:Proceed";
}

}  // namespace asg
