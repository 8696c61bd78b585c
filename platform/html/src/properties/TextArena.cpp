#include "properties/TextArena.h"

#include <cstdint>
#include <cstring>

namespace HTML {

std::string_view TextArena::keep(std::string_view text)
{
    if (!copies_) return text;
    // Compared as addresses: a text either lies inside the lasting bytes or apart from them.
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const auto from = reinterpret_cast<std::uintptr_t>(lasting_.data());
    if (start >= from && start - from <= lasting_.size() && text.size() <= lasting_.size() - (start - from))
        return text;
    if (text.empty()) return {};
    bytes_ += text.size();
    char* at = nullptr;
    if (text.size() > kChunkBytes / 4) {  // alone, so that the chunk in use is not wasted
        at = chunks_.emplace_back(std::make_unique_for_overwrite<char[]>(text.size())).get();
    } else {
        if (text.size() > left_) {
            next_ = chunks_.emplace_back(std::make_unique_for_overwrite<char[]>(kChunkBytes)).get();
            left_ = kChunkBytes;
        }
        at = next_;
        next_ += text.size();
        left_ -= text.size();
    }
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
}

void TextArena::retire()
{
    for (auto& chunk : chunks_) retired_.push_back(std::move(chunk));
    chunks_.clear();
    next_ = nullptr;
    left_ = 0;
    bytes_ = 0;
}

}  // namespace HTML
