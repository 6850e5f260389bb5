#pragma once
#include <cstdint>
#include <set>

namespace qv::test {

// Exhausted memory, where a test wants it. The game allocates its objects and registry nodes with
// nothrow new, and nothing else in these tests does; this test binary replaces that operator new.
// While an instance lives, the nothrow allocations whose numbers (counted from 0 since it was
// made) are in failing return nullptr, as they would with no memory left; every other allocation
// goes on as usual.
class FailingNothrowAllocations {
public:
    explicit FailingNothrowAllocations(std::set<uint64_t> failing);
    ~FailingNothrowAllocations();
    FailingNothrowAllocations(const FailingNothrowAllocations&) = delete;
    FailingNothrowAllocations& operator=(const FailingNothrowAllocations&) = delete;

    // How many nothrow allocations were asked for since the instance was made.
    uint64_t count() const;
};

}  // namespace qv::test
