#include "output/HtmlText.h"
#include "render/css/CssGroups.h"

#include <algorithm>

namespace HTML::Css {

using P = PropertyId;

void appendTableCss(std::string& out, const Input& in)
{
    if (get(in.own, P::BorderCollapse).is("separate")) declare(out, "border-collapse", "separate");
    // 7.28.16: the columns keep their widths; a long token in a cell breaks rather than
    // widen the table past the screen.
    if (in.base.fixedLayout) {
        declare(out, "table-layout", "fixed");
        declare(out, "word-wrap", "break-word");
    }
    double share = widthShare(in.own, in.base);
    if (share > 0) {
        out += "width:";
        appendNumber(out, std::min(share, 100.0));
        out += "%;";
    }
}

void appendCaptionCss(std::string& out, const Input& in)
{
    const PropertyValue& side = get(in.own, P::CaptionSide);
    if (side.is("after") || side.is("bottom") || side.is("end")) declare(out, "caption-side", "bottom");
}

void appendCellCss(std::string& out, const Input& in)
{
    // 7.14.4 display-align; the sheet makes cells top-aligned (auto and before).
    const PropertyValue& align = get(in.own, P::DisplayAlign);
    if (align.is("center"))
        declare(out, "vertical-align", "middle");
    else if (align.is("after"))
        declare(out, "vertical-align", "bottom");
}

}  // namespace HTML::Css
