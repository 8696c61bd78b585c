#pragma once

#include <html/HTMLEngine.h>

namespace EPUB {

enum class EpubVersion {
    Two,    // OPF 2.0, NCX, guide, XHTML 1.1 content
    Three,  // OPF 3.0, navigation document and NCX, XHTML5 content
};

inline HTML::DocumentForm documentFormOf(EpubVersion version)
{
    return version == EpubVersion::Three ? HTML::DocumentForm::Xhtml5 : HTML::DocumentForm::Xhtml11;
}

}  // namespace EPUB
