#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace Xml::Detail {

// Below this many bytes of text, a thread of its own costs more than it saves.
inline constexpr std::size_t kLeastSplitBytes = std::size_t{1} << 20;

// Runs part(0) to part(parts - 1) at once, the first on the caller's thread and each other on
// a thread of its own, and returns when all are done. A part must not throw.
template <class Part>
void runInParts(unsigned parts, const Part& part)
{
    if (parts == 0) return;
    std::vector<std::jthread> others;  // joined as they go
    others.reserve(parts - 1);
    for (unsigned i = 1; i < parts; ++i) others.emplace_back([&part, i] { part(i); });
    part(0);
}

}  // namespace Xml::Detail
