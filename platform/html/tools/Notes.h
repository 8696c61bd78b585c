#pragma once

#include "reader/FoNames.h"

#include <span>
#include <string_view>

namespace docgen {

// What an object becomes, and an FO snippet (flow content) that shows it; no snippet for
// objects that never reach the XHTML.
struct ObjectNote {
    std::string_view becomes;
    std::string_view example;
    std::string_view beforeFlow = {};  // page-sequence content before the flow, if the example needs it
};
ObjectNote objectNote(HTML::FoKind kind);

// An XSL 1.1 object name, and, for the objects the renderer does not classify, the
// object they only occur in.
struct ObjectName {
    std::string_view name;
    std::string_view onlyInside = {};
};
std::span<const ObjectName> objectNames();

// How a property reaches the XHTML. The mapping is code (render/css/, by group, and the
// emitters), so it is described here and shown by rendering `context` twice: with '@'
// replaced by name="sample" and by nothing.
struct PropertyNote {
    std::string_view name;
    std::string_view becomes;
    std::string_view sample;   // empty for a property that has no effect
    std::string_view context;  // flow content; empty for the default block context
};
std::span<const PropertyNote> propertyNotes();

// A value for each shorthand that shows which properties it sets; some take two.
struct ShorthandProbe {
    std::string_view name;
    std::string_view value;
};
std::span<const ShorthandProbe> shorthandProbes();

}  // namespace docgen
