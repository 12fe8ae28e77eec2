#pragma once
#include <map>
#include <string>

namespace orvane {

// An operation's parameters: key → 32-bit float, kept in ascending key order,
// each key once.
using ParamMap = std::map<std::string, float>;

}  // namespace orvane
