/*
 * Writes an element's page breaks, keeps and orphans/widows counts as CSS, the two counts only
 * where they differ from the parent's.
 */
#include "output/HtmlText.h"
#include "render/css/CssGroups.h"

namespace HTML::Css {

namespace {

using P = PropertyId;

bool isBreak(const PropertyValue& v) { return v.is("page") || v.is("odd-page") || v.is("even-page"); }
// A keep given as a number counts whatever its value, since the output has just one strength,
// "avoid".
bool isKeep(const PropertyValue& v) { return v.kind == PropertyValue::Kind::Number || v.is("always"); }

}  // namespace

void appendInheritedBreakCss(std::string& out, const Input& in)
{
    if (in.role == CssRole::Inline) return;
    for (P id : {P::Orphans, P::Widows}) {
        if (!same(get(in.own, id).number, get(in.parent, id).number)) {
            out += id == P::Orphans ? "orphans:" : "widows:";
            appendNumber(out, get(in.own, id).number);
            out += ';';
        }
    }
}

void appendBreakCss(std::string& out, const Input& in)
{
    const ComputedValues& own = in.own;
    // A forced break is tested before the keep because both would write the same property; the
    // break wins.
    if (isBreak(get(own, P::BreakBefore)) || in.base.breakBefore)
        declare(out, "page-break-before", "always");
    else if (isKeep(get(own, P::KeepWithPrevious)))
        declare(out, "page-break-before", "avoid");
    if (isBreak(get(own, P::BreakAfter)))
        declare(out, "page-break-after", "always");
    else if (isKeep(get(own, P::KeepWithNext)))
        declare(out, "page-break-after", "avoid");
    // A box inside one that already keeps together adds nothing.
    if (in.base.shortBox && isKeep(get(own, P::KeepTogether)) && !isKeep(get(in.parent, P::KeepTogether)))
        declare(out, "page-break-inside", "avoid");
}

}  // namespace HTML::Css
