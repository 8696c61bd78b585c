#pragma once

#include <vector>

namespace Core {

// A growable array; the standard allocator stands in for alloc/free.
template <class T>
using Vector = std::vector<T>;

}  // namespace Core
