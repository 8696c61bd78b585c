#include "render/RenderContext.h"

#include "render/PageGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace HTML {

namespace {

using P = PropertyId;

// Keeping more text than this together would leave a reader a blank screen before it.
constexpr std::uint32_t kShortBoxText = 800;

// The most a box may be set in from the column's edges, in em of the body text: a phone's
// column is about 22em wide, of which these leave two thirds.
constexpr double kMaxStartIndentEm = 6;
constexpr double kMaxEndIndentEm = 1.5;

}  // namespace

RenderContext::RenderContext(pugi::xml_node root, const HtmlOuptSettings& renderSettings,
                             const WholeElements& wholeElements, RenderMemos& memos)
    : settings(renderSettings), wholes(wholeElements),
      resolver(std::isfinite(renderSettings.bodyWidth) && renderSettings.bodyWidth > 0 ? renderSettings.bodyWidth
                                                                                       : bodyWidth(root),
               memos.values),
      classes_(memos.classes)
{
    classes_.startDocument();
}

std::string_view RenderContext::ownAttribute(std::string_view name) const
{
    for (const Attribute& a : attributes)
        if (a.name == name) return a.value;
    return {};
}

double RenderContext::screenIndent(int frame, double indent, bool start) const
{
    const double shared = !frames[frame].inFlowArea ? 0 : start ? sharedStartIndent : sharedEndIndent;
    const double em = bodyValues[index(P::FontSize)].number > 0 ? bodyValues[index(P::FontSize)].number : 12;
    return std::clamp(indent - shared, 0.0, (start ? kMaxStartIndentEm : kMaxEndIndentEm) * em);
}

int RenderContext::cssParent(int frame, bool blockLevel) const
{
    for (int i = frame - 1; i >= 0; --i) {
        const Frame& f = frames[i];
        if (f.kind == FoKind::Footnote && frames[frame].kind == FoKind::FootnoteBody) return -1;
        if (!f.element) continue;
        if (blockLevel && f.role != Role::Block && f.kind != FoKind::Flow) continue;
        return i;
    }
    return -1;
}

std::size_t RenderContext::classOf(int frameIndex, bool blockLevel, CssRole role, const MergedValues& own,
                                   SpaceBefore space, bool breakBefore)
{
    Frame& f = frames[frameIndex];
    int parent = cssParent(frameIndex, blockLevel);
    CssBase base;
    base.initial = &resolver.initialValues();
    base.referenceWidth = resolver.referenceWidth();
    std::uint64_t parentContent = bodyContent;
    if (parent >= 0) {
        parentContent = resolver.contentAt(static_cast<std::size_t>(parent));
        base.values = &resolver.valuesAt(static_cast<std::size_t>(parent));
        base.startIndent = frames[parent].childStartIndent;
        base.endIndent = frames[parent].childEndIndent;
    } else {
        base.values = &bodyValues;
    }
    const ComputedValues& values = own.values ? *own.values : resolver.top();
    base.ownStartIndent = screenIndent(frameIndex, values[index(P::StartIndent)].number, true);
    base.ownEndIndent = screenIndent(frameIndex, values[index(P::EndIndent)].number, false);
    if (role == CssRole::ListLabel) {
        // The label box: from its start-indent to its end-indent (label-end()), but never
        // past the body's start.
        double width =
            resolver.referenceWidth() - values[index(P::StartIndent)].number - values[index(P::EndIndent)].number;
        double fallback = values[index(P::ProvisionalDistanceBetweenStarts)].number -
                          values[index(P::ProvisionalLabelSeparation)].number;
        if (width <= 0 || width > values[index(P::ProvisionalDistanceBetweenStarts)].number) width = fallback;
        base.labelWidth = std::max(width, 0.0);
        base.stackedLabel = stacksLabels(values);
        base.termLabel = f.tag == Tag::Dt;
    }
    base.blockAsSpan = blockLevel && f.tag == Tag::Span;
    // Under a label that stands above it, the body keeps a modest indent only: 1em shows
    // the definition belongs to its term and leaves a phone its width.
    if (f.kind == FoKind::ListItemBody && stacksLabels(values)) base.startMarginCap = values[index(P::FontSize)].number;
    base.fixedLayout = role == CssRole::Table && values[index(P::TableLayout)].is("fixed");
    base.discardSpaceBefore = space.discard;
    base.spaceBefore = space.points;
    base.shortBox = f.textLength <= kShortBoxText;
    base.breakBefore = breakBefore;
    base.url = (f.link && f.href.find(':') != std::string::npos) || f.holdsUrl;
    const ClassMemo::Key key(resolver.contentAt(resolver.depth() - 1), own.merged, parentContent, base, role);
    if (const std::optional<std::size_t> known = classes_.find(key, styles)) return *known;
    declarations.clear();
    appendDeclarations(declarations, values, base, role);
    if (!declarations.empty() && declarations.back() == ';') declarations.pop_back();
    const std::size_t classId = styles.classFor(declarations);
    classes_.remember(key, declarations, classId);
    return classId;
}

}  // namespace HTML
