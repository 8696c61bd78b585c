#pragma once

#include <string>

namespace TestSupport {

// Small images whose structure holds, as readers and epubcheck decode them: a 1x1 PNG,
// an 8x8 grey baseline JPEG and a 1x1 GIF.
std::string soundPng();
std::string soundJpeg();
std::string soundGif();

}  // namespace TestSupport
