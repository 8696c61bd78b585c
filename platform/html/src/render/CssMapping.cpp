#include "render/CssMapping.h"

#include "render/css/CssGroups.h"

namespace HTML {

void appendDeclarations(std::string& out, const ComputedValues& own, const CssBase& base, CssRole role)
{
    const Css::Input in{own, *base.values, base, role, Css::fontSizeOf(own)};
    // Inherited properties: written where they differ from the XHTML parent's.
    Css::appendFontCss(out, in);
    Css::appendInheritedTextCss(out, in);
    Css::appendInheritedBreakCss(out, in);
    // The body's box is the reader's own.
    if (role == CssRole::Body) return;

    // Not inherited: written where they are not initial.
    Css::appendDecorationCss(out, in);
    Css::appendBackgroundCss(out, in);
    if (role == CssRole::Caption) Css::appendCaptionCss(out, in);
    if (role == CssRole::TablePart || role == CssRole::Flow || role == CssRole::Caption) return;

    Css::appendPlacementCss(out, in);
    if (role == CssRole::Table) Css::appendTableCss(out, in);
    Css::appendMarginCss(out, in);
    Css::appendPaddingAndBorderCss(out, in);
    if (role == CssRole::Cell) {
        Css::appendCellCss(out, in);
        return;
    }
    Css::appendWordBreakCss(out, in);
    if (role == CssRole::Inline)
        Css::appendBaselineCss(out, in);
    else
        Css::appendBreakCss(out, in);
}

}  // namespace HTML
