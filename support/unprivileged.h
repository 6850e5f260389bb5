#pragma once
#include <functional>

namespace qv::test {

// Runs check as a user whom file permissions bind, and returns its answer. Root passes every
// permission check, so when the tests run as root the check runs in a child process that has
// dropped to the unprivileged user and group 65534; otherwise it runs here.
bool asUnprivilegedUser(const std::function<bool()>& check);

}  // namespace qv::test
