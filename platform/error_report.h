#pragma once
#include <string>

namespace qv {

// Tells the player of a fault: "quorvalen: <line>" on standard error, and where that reaches nobody
// and the system has a message box of its own, the same line in one.
void reportError(const std::string& line);

}  // namespace qv
