#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace HTML {

// A fixed set of names and their values, filled once and then only read. Open addressing
// over a table at least four times the size of the set, with a byte-wise hash: a lookup is
// a short hash and nearly always a single comparison, where std::unordered_map also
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
        std::uint32_t h = 2166136261u;   // FNV-1a
        for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return (h ^ (h >> 15)) & (slots_.size() - 1);
    }

    std::vector<Slot> slots_;
};

}  // namespace HTML
