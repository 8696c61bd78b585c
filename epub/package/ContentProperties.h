#pragma once

#include <string>
#include <string_view>

namespace EPUB {

// The EPUB 3 manifest properties a content document needs for what it holds: "mathml" for
// a <math> element, "svg" for an inline <svg> (any prefix), space-separated; empty for none.
std::string contentPropertiesOf(std::string_view xhtml);

}  // namespace EPUB
