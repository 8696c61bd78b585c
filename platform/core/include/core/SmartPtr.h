/*
 * Keeps a Core::Object alive by pairing each AddRef with one Release on a count stored in the
 * object itself, so separate SmartPtrs built from the same raw pointer share it.
 */
#pragma once

#include <core/Exception.h>
#include <core/Object.h>

#include <utility>

namespace Core {

[[noreturn]] FO2EPUB_API void throwNullPointer();

// Holds one reference to a Core::Object. Dereferencing an empty one logs and throws
// NullPointerException.
template <class T>
class SmartPtr {
public:
    SmartPtr() = default;
    SmartPtr(std::nullptr_t) {}
    SmartPtr(T* p) : p_(p)
    {
        if (p_) p_->AddRef();
    }
    SmartPtr(const SmartPtr& o) : p_(o.p_)
    {
        if (p_) p_->AddRef();
    }
    SmartPtr(SmartPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    SmartPtr(const SmartPtr<U>& o) : p_(o.get())
    {
        if (p_) p_->AddRef();
    }
    ~SmartPtr()
    {
        if (p_) p_->Release();
    }

    // The by-value parameter already holds its own reference; after the swap it carries the old
    // pointer away and releases it, so self-assignment cannot drop the last reference.
    SmartPtr& operator=(SmartPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }

    T* operator->() const
    {
        if (!p_) throwNullPointer();
        return p_;
    }
    T& operator*() const
    {
        if (!p_) throwNullPointer();
        return *p_;
    }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool empty() const { return p_ == nullptr; }
    // The member is already null when the temporary releases the old object.
    void reset() { SmartPtr().swap(*this); }
    void swap(SmartPtr& o) noexcept { std::swap(p_, o.p_); }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) { return a.p_ == b.p_; }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
SmartPtr<T> makeObject(Args&&... args)
{
    return SmartPtr<T>(new T(std::forward<Args>(args)...));
}

template <class T, class U>
SmartPtr<T> dynamicCast(const SmartPtr<U>& p)
{
    // A failed cast gives an empty pointer; a successful one adds a reference beside p's.
    return SmartPtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace Core
