#pragma once

#include "output/StyleSheet.h"
#include "properties/HashIndex.h"
#include "render/CssMapping.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HTML {

// The class of each set of CSS inputs seen so far: equal values (by their content numbers)
// measured against equal values in an equal box give equal declarations, so a repeated
// paragraph or emphasis reuses its class without building the text again. It may serve
// document after document (content numbers are never given twice): it keeps each key's
// declarations, which a document's style sheet is given the first time the document meets
// the key, so that classes are numbered in each document's own order of first use.
// Bounded: when full, it forgets everything and starts again.
class ClassMemo {
public:
    // Sized for the classes of a chapter.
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

    // Starts a document: its style sheet holds none of the classes kept.
    void startDocument() { ++document_; }
    // The class of the document's `styles` for the key, or nothing when no declarations are
    // kept for it.
    std::optional<std::size_t> find(const Key& key, StyleSheet& styles);
    // The declarations of the key, which are class `classId` of the document's style sheet.
    void remember(const Key& key, std::string_view declarations, std::size_t classId);

private:
    struct Entry {
        Key key;
        std::uint32_t textStart, textLength;  // the declarations, in texts_
        std::uint64_t document;               // the one whose class classId is
        std::size_t classId;
    };
    static std::uint64_t hashOf(const Key& key);
    static constexpr std::size_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
    std::vector<Entry> classes_;
    std::string texts_;
    std::uint64_t document_ = 0;
    HashIndex index_;
};

}  // namespace HTML
