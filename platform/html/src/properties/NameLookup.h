#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace HTML {

// A hash of a short text from its length and its first and last eight bytes (which overlap
// in a short one): names of one family ("border-top-width", "border-top-style") and values
// ("6pt", "12pt") differ in length or at an end, and reading them costs two loads instead
// of a step per byte. Good in the high bits.
inline std::uint64_t hashShortText(std::string_view text)
{
    std::uint64_t head = 0, tail = 0;
    const std::size_t n = text.size();
    // Fixed-size copies become plain loads; a variable one would be a call.
    if (n >= 8) {
        std::memcpy(&head, text.data(), 8);
        if (n > 8) std::memcpy(&tail, text.data() + n - 8, 8);
    } else {
        for (std::size_t i = 0; i < n; ++i) head |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h;
}

// A fixed set of names and their values, filled once and then only read. Open addressing
// over a table at least four times the size of the set: a lookup is a short hash and
// nearly always a single comparison, where std::unordered_map also
// divides and follows a node.
template <class Value>
class NameLookup {
public:
    explicit NameLookup(std::size_t expected)
    {
        std::size_t size = 16;
        while (size < expected * 4) size *= 2;
        slots_.resize(size);
    }

    // The first value added for a name stays; the table must not be full.
    void add(std::string_view name, Value value)
    {
        for (std::size_t i = slotOf(name);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot = Slot{name, value, true};
                return;
            }
            if (slot.name == name) return;
        }
    }

    // Null when the name is not in the set.
    const Value* find(std::string_view name) const
    {
        for (std::size_t i = slotOf(name);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.name == name) return &slot.value;
        }
    }

private:
    struct Slot {
        std::string_view name;
        Value value{};
        bool used = false;
    };

    std::size_t slotOf(std::string_view name) const
    {
        return static_cast<std::size_t>(hashShortText(name) >> 32) & (slots_.size() - 1);
    }

    std::vector<Slot> slots_;
};

}  // namespace HTML
