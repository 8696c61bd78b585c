#include <core/Object.h>

namespace Core {

namespace {
// The one process-wide counter: live objects, for the leak check of the tests.
std::atomic<std::int64_t> liveObjectCount{0};
}  // namespace

Object::Object() { liveObjectCount.fetch_add(1, std::memory_order_relaxed); }

Object::~Object() { liveObjectCount.fetch_sub(1, std::memory_order_relaxed); }

void Object::Release() const
{
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) const_cast<Object*>(this)->OnFinalRelease();
}

void Object::OnFinalRelease() { delete this; }

std::int64_t Object::liveObjects() { return liveObjectCount.load(std::memory_order_relaxed); }

}  // namespace Core
