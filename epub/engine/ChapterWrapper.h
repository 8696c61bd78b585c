#pragma once

#include "engine/FragmentMarkup.h"

#include <string>
#include <string_view>

namespace EPUB::engine {

inline constexpr std::string_view kFoNamespace = "http://www.w3.org/1999/XSL/Format";
inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
// The renderer's extension namespaces, bound to xf and xc in every wrapped chapter.
inline constexpr std::string_view kExtensionNamespace = "http://www.nivale.com/xf/1.0";
inline constexpr std::string_view kContentNamespace = "http://www.nivale.com/2008/xc";

// The fixed text before and after a chapter fragment: an FO root with one letter-size page
// master and a page-sequence on it. Kept byte for byte as the renderer has always seen it.
std::string_view chapterPrologue();
std::string_view chapterEpilogue();

// The prologue, the fragment's markup unchanged (its marks for the elements it takes whole
// included) and the epilogue.
std::string wrapXmlIntoFo(const FragmentMarkup& fragment);

}  // namespace EPUB::engine
