#pragma once

#include "properties/HashIndex.h"
#include "render/CssMapping.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace HTML {

// The class of each set of CSS inputs seen so far: equal values (by their content numbers)
// measured against equal values in an equal box give equal declarations, so a repeated
// paragraph or emphasis reuses its class without building the text again. Bounded: when
// full, it forgets everything and starts again.
class ClassMemo {
public:
    // Sized for the classes of a chapter, which a renderer meets anew in each chapter.
    ClassMemo() { classes_.reserve(64); }
    // What appendDeclarations reads: the content numbers of the element's values (with what
    // was merged into them, as MergedValues says) and of its XHTML parent's, the box's role
    // and every other input but the initial values.
    struct Key {
        std::uint64_t own = 0, merged = 0, parent = 0;
        double startIndent = 0, endIndent = 0, ownStartIndent = 0, ownEndIndent = 0, referenceWidth = 0;
        double labelWidth = 0, startMarginCap = 0, spaceBefore = 0;
        CssRole role = CssRole::Block;
        bool stackedLabel = false, termLabel = false, blockAsSpan = false, fixedLayout = false,
             discardSpaceBefore = false, shortBox = false, breakBefore = false, url = false;

        Key(std::uint64_t ownContent, std::uint64_t mergedContent, std::uint64_t parentContent, const CssBase& base,
            CssRole cssRole);
        bool operator==(const Key& other) const;
    };

    // The class kept for the key, or null.
    const std::size_t* find(const Key& key) const;
    void remember(const Key& key, std::size_t classId);

private:
    static std::uint64_t hashOf(const Key& key);
    static constexpr std::size_t kMaxEntries = 4096;
    std::vector<std::pair<Key, std::size_t>> classes_;
    HashIndex index_;
};

}  // namespace HTML
