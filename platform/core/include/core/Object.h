#pragma once

#include <core/Export.h>

#include <atomic>
#include <cstdint>

namespace Core {

// Intrusive reference count. A new object starts at zero; each SmartPtr holds one
// reference; the last Release calls OnFinalRelease, which deletes the object.
class FO2EPUB_API Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void AddRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
    void Release() const;
    int referenceCount() const { return count_.load(std::memory_order_relaxed); }

    // Objects alive in this process, for leak checks in tests.
    static std::int64_t liveObjects();

protected:
    virtual void OnFinalRelease();

private:
    mutable std::atomic<int> count_{0};
};

}  // namespace Core
