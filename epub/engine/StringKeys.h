#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace EPUB::engine {

// Lets maps keyed by std::string be searched with a string_view, without a copy.
struct StringKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
};

template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringKeyHash, std::equal_to<>>;

}  // namespace EPUB::engine
