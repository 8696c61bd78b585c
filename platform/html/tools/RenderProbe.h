#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace docgen {

// What the renderer makes of a snippet of FO: the XHTML it writes for a one-page document
// around the flow content (and, before the flow, the page-sequence content), with each
// class attribute replaced by the declarations of its rule, so that the result reads on
// its own.
struct Rendering {
    std::string body;  // the content of the XHTML body
    // Every CSS declaration ("font-weight:bold") and every other attribute
    // ("colspan=\"2\"") in the body, in document order; ids are left out.
    std::vector<std::string> facts;
};

Rendering render(std::string_view flowContent, std::string_view beforeFlow = {});

}  // namespace docgen
