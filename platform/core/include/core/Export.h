#pragma once

// The one export macro of libfo2epub. Everything else is hidden.
#if defined(_WIN32)
#  if defined(FO2EPUB_BUILDING)
#    define FO2EPUB_API __declspec(dllexport)
#  else
#    define FO2EPUB_API __declspec(dllimport)
#  endif
#else
#  define FO2EPUB_API __attribute__((visibility("default")))
#endif
