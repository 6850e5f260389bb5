#include "tests/app/support/failing_allocator.h"

#include <new>
#include <utility>

namespace qv::test {

namespace {
bool armed = false;
uint64_t allocations = 0;
std::set<uint64_t> failingAllocations;
}  // namespace

FailingNothrowAllocations::FailingNothrowAllocations(std::set<uint64_t> failing) {
    failingAllocations = std::move(failing);
    allocations = 0;
    armed = true;
}

FailingNothrowAllocations::~FailingNothrowAllocations() {
    armed = false;
    failingAllocations.clear();
}

uint64_t FailingNothrowAllocations::count() const { return allocations; }

}  // namespace qv::test

// Forwards to the ordinary operator new, so the memory pairs with the ordinary delete (and with
// the sanitizers' bookkeeping), unless this allocation is one that must fail.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    using namespace qv::test;
    if (armed && failingAllocations.count(allocations++) != 0) return nullptr;
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
