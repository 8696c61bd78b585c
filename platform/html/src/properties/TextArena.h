#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace HTML {

// Copies of texts that stay where they are until released: a memo kept from one document
// to the next keys by, and hands out views of, texts whose documents are gone.
class TextArena {
public:
    // `copies` false: the texts outlive whoever keeps them (one document's own memo), so
    // keep() hands back the text itself and nothing is held.
    explicit TextArena(bool copies) : copies_(copies) {}
    // Texts inside `lasting` outlive every document kept for (the source they all come
    // from): keep() hands those back as they are.
    void setLasting(std::string_view lasting) { lasting_ = lasting; }
    // A copy of the text that stays put until released; empty for an empty text.
    std::string_view keep(std::string_view text);
    // Bytes kept since the last retire.
    std::size_t bytes() const { return bytes_; }
    // Starts afresh; the texts kept so far stay readable until releaseRetired, since views
    // of them may still be in use.
    void retire();
    void releaseRetired() { retired_.clear(); }

private:
    static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
    std::vector<std::unique_ptr<char[]>> chunks_, retired_;
    char* next_ = nullptr;
    std::size_t left_ = 0;  // in the chunk at next_
    std::size_t bytes_ = 0;
    bool copies_;
    std::string_view lasting_;
};

}  // namespace HTML
