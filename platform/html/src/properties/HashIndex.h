#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace HTML {

// An index by hash of entries its owner keeps (by number), for the memos and the style
// sheet: open addressing at most half full, so that a search ends soon, growing by doubling
// from a small table, so that a small chapter pays for a small one. The owner compares the
// entries a hash finds.
class HashIndex {
public:
    // The first entry of the hash that `matches` accepts, or -1.
    template <class Matches>
    std::int64_t find(std::uint64_t hash, Matches matches) const
    {
        if (slots_.empty()) return -1;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].entry != 0; i = (i + 1) & mask)
            if (slots_[i].hash == hash && matches(slots_[i].entry - 1)) return slots_[i].entry - 1;
        return -1;
    }

    void insert(std::uint64_t hash, std::uint32_t entry)
    {
        if ((count_ + 1) * 2 > slots_.size()) {
            std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
            old.swap(slots_);
            count_ = 0;
            for (const Slot& s : old)
                if (s.entry != 0) place(s);
        }
        place({hash, entry + 1});
    }

    // Forgets every entry; the table keeps its size.
    void clear()
    {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        count_ = 0;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t entry = 0;  // the entry's number + 1; 0 for a free slot
    };

    void place(const Slot& s)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = s.hash & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        slots_[i] = s;
        ++count_;
    }

    std::vector<Slot> slots_;  // a power of two
    std::size_t count_ = 0;
};

}  // namespace HTML
