#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Xml {
class Node;
}

namespace Xml::Detail {

// From a pugixml node or attribute to its wrapper: open addressing with linear probing, so a
// lookup on a hot walk is a multiply and a probe or two, with no allocation per entry.
class NodeMap {
public:
    Node* find(const void* key) const
    {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask()) {
            const Slot& s = slots_[i];
            if (s.key == key) return s.value;
            if (!s.key) return nullptr;
        }
    }

    // Starts loading the key's slot, so that lookups of many keys overlap their cache misses.
    void prefetch(const void* key) const
    {
#if defined(__GNUC__) || defined(__clang__)
        if (!slots_.empty()) __builtin_prefetch(&slots_[slotOf(key)]);
#else
        (void)key;
#endif
    }

    void insert(const void* key, Node* value)
    {
        if ((count_ + 1) * 4 > slots_.size() * 3) grow();
        place(key, value);
        ++count_;
    }

private:
    struct Slot {
        const void* key = nullptr;
        Node* value = nullptr;
    };

    std::size_t mask() const { return slots_.size() - 1; }

    std::size_t slotOf(const void* key) const
    {
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void place(const void* key, Node* value)
    {
        std::size_t i = slotOf(key);
        while (slots_[i].key) i = (i + 1) & mask();
        slots_[i] = Slot{key, value};
    }

    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        std::size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.assign(size, Slot{});
        shift_ = 64;
        for (std::size_t s = size; s > 1; s >>= 1) --shift_;
        for (const Slot& s : old)
            if (s.key) place(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    int shift_ = 64;
};

}  // namespace Xml::Detail
