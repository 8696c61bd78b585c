// Tables (XSL 1.1 6.7): columns with % widths, rows grouped from starts-row/ends-row,
// spans, and column properties pushed onto the cells.
#include "render/TableBuilder.h"

#include "output/HtmlText.h"
#include "render/RenderContext.h"

#include <algorithm>

namespace HTML {

namespace {

using P = PropertyId;

// Columns and spans beyond this are malformed input, not tables.
constexpr int kMaxColumns = 1000;

// A column-number (0 where none is given), past kMaxColumns where it is out of range.
int columnNumber(const PropertyValue& v) { return clampedInt(v.number, 0, kMaxColumns + 1); }

}  // namespace

TableBuilder::TableState* TableBuilder::current()
{
    for (std::size_t i = c_.frames.depth(); i-- > 0;) {
        const Frame& f = c_.frames[i];
        // A table frame still being entered has no state yet: its parent's table is current.
        if (f.kind == FoKind::Table && f.table >= 0) return &tables_[f.table];
        // A note's body is written apart, into its own elements; a stray footnote-body
        // (not in a footnote) is only a block and stays inside its table.
        if (f.kind == FoKind::FootnoteBody && f.footnote >= 0) break;
    }
    return nullptr;
}

Tag TableBuilder::tagFor(Frame& f)
{
    switch (f.kind) {
    case FoKind::Table:
        return Tag::Table;
    case FoKind::TableHeader: {
        // XHTML's order is thead, tfoot, tbody, each group once: a header or footer out of
        // that order is one more body.
        TableState* t = current();
        return t && (t->headWritten || t->footWritten || t->bodyWritten) ? Tag::Tbody : Tag::Thead;
    }
    case FoKind::TableFooter: {
        TableState* t = current();
        return t && (t->footWritten || t->bodyWritten) ? Tag::Tbody : Tag::Tfoot;
    }
    case FoKind::TableBody:
        return Tag::Tbody;
    case FoKind::TableRow: {
        closeImplicitRow();
        if (TableState* t = current()) {
            t->cursor = 0;
            for (int& r : t->rowsSpanned) r = std::max(0, r - 1);
        }
        return Tag::Tr;
    }
    case FoKind::TableCell: {
        // 6.7.7: the cells of a header's rows head their columns.
        for (int i = c_.frames.indexOf(f) - 1; i >= 0; --i) {
            const Frame& group = c_.frames[i];
            if (group.kind == FoKind::Table) break;
            if (group.kind != FoKind::TableHeader || !group.element) continue;
            if (group.tag != Tag::Thead) break;
            headerCellsWritten_ = true;
            return Tag::Th;
        }
        return Tag::Td;
    }
    default:
        return f.containsBlock ? Tag::Div : Tag::P;
    }
}

void TableBuilder::startTable(Frame& f)
{
    tables_.emplace_back();
    f.table = static_cast<int>(tables_.size()) - 1;
    TableState& t = tables_.back();
    const PropertyValue& width = c_.resolver.top()[index(P::Width)];
    const double reference = c_.resolver.referenceWidth();
    t.width = width.isLength()                             ? width.number
              : width.kind == PropertyValue::Kind::Percent ? reference * width.number / 100
                                                           : reference;
}

void TableBuilder::endTable(Frame& f)
{
    XhtmlWriter& out = c_.out;
    bool noBody = !tables_[f.table].bodyWritten;
    bool rows = tables_[f.table].groupWritten;
    tables_.pop_back();
    if (noBody && !rows && f.contentOffset != std::string::npos && out.onlyColumnsSince(f.contentOffset)) {
        // No rows at all: nothing to show, and XHTML wants a tbody.
        out.rollback(f);
        return;
    }
    out.closeDownTo(f.open + 1);
    if (noBody) out.out += "<tbody><tr><td></td></tr></tbody>";  // XHTML wants one after a header or footer
    out.closeTop();
}

void TableBuilder::enterColumn()
{
    TableState* t = current();
    if (!t || t->columnsWritten) return;
    const ComputedValues& v = c_.resolver.top();
    int repeated = clampedInt(v[index(P::NumberColumnsRepeated)].number, 1, kMaxColumns);
    int number = columnNumber(v[index(P::ColumnNumber)]);
    std::size_t at = number > 0 ? static_cast<std::size_t>(number - 1) : t->columns.size();
    if (at + repeated > static_cast<std::size_t>(kMaxColumns)) return;
    if (t->columns.size() < at + repeated)
        t->columns.resize(at + repeated, TableColumn{{}, c_.resolver.initialValues(), 0});
    const std::uint64_t content = c_.resolver.contentAt(c_.resolver.depth() - 1);
    for (int i = 0; i < repeated; ++i) t->columns[at + i] = TableColumn{v[index(P::ColumnWidth)], v, content};
}

void TableBuilder::enterGroup()
{
    if (TableState* t = current()) writeColumns(*t);
}

void TableBuilder::groupWritten(Tag tag)
{
    TableState* t = current();
    if (!t) return;
    if (tag == Tag::Tbody) t->bodyWritten = true;
    if (tag == Tag::Thead) t->headWritten = true;
    if (tag == Tag::Tfoot) t->footWritten = true;
    t->groupWritten = true;
}

void TableBuilder::anonymousBody()
{
    if (TableState* t = current()) {
        writeColumns(*t);
        t->bodyWritten = true;
    }
}

void TableBuilder::writeColumns(TableState& t)
{
    if (t.columnsWritten) return;
    t.columnsWritten = true;
    if (t.columns.empty()) return;
    // 5.10.4 / 7.28.9: one proportional unit is what the fixed widths leave, shared out
    // by the factors; everything becomes a % of the table.
    double fixed = 0, factors = 0, percent = 0;
    for (const TableColumn& c : t.columns) {
        if (c.width.isLength())
            fixed += c.width.number;
        else if (c.width.kind == PropertyValue::Kind::Proportional)
            factors += c.width.number;
        else if (c.width.kind == PropertyValue::Kind::Percent)
            percent += c.width.number;
    }
    double width = t.width > 0 ? t.width : c_.resolver.referenceWidth();
    double unit = factors > 0 ? std::max(0.0, width * (1 - percent / 100) - fixed) / factors : 0;
    std::string& declarations = c_.declarations;
    std::string& out = c_.out.out;
    // HTML5 takes col elements only inside a colgroup; XHTML 1.1 takes them bare.
    const bool grouped = c_.settings.form == DocumentForm::Xhtml5;
    if (grouped) out += "<colgroup>";
    for (const TableColumn& c : t.columns) {
        double share = -1;
        if (c.width.isLength())
            share = c.width.number / width * 100;
        else if (c.width.kind == PropertyValue::Kind::Proportional)
            share = unit * c.width.number / width * 100;
        else if (c.width.kind == PropertyValue::Kind::Percent)
            share = c.width.number;
        t.columnWidths.push_back(share >= 0 ? width * std::min(share, 100.0) / 100 : -1);
        declarations.clear();
        if (share >= 0) {
            declarations += "width:";
            appendNumber(declarations, std::min(share, 100.0));
            declarations += '%';
        }
        std::size_t classId = c_.styles.classFor(declarations);
        out += "<col";
        if (classId) {
            out += " class=\"";
            StyleSheet::appendClassName(out, classId);
            out += '"';
        }
        out += "/>";
    }
    if (grouped) out += "</colgroup>";
}

const ComputedValues* TableBuilder::columnForCell()
{
    TableState* t = current();
    if (!t) return nullptr;
    // Cells without rows: starts-row closes the row before the cell.
    if (c_.resolver.peek(c_.attributes, P::StartsRow).is("true") && t->implicitRow >= 0) closeImplicitRow();
    if (t->implicitRow < 0 && !c_.out.empty() && c_.out.top().tag != Tag::Tr) {
        // A new implicit row starts with a fresh cursor.
        t->cursor = 0;
        for (int& r : t->rowsSpanned) r = std::max(0, r - 1);
    }
    int number = columnNumber(c_.resolver.peek(c_.attributes, P::ColumnNumber));
    int column = number > 0 ? number - 1 : t->cursor;
    if (number <= 0) {
        while (column < static_cast<int>(t->rowsSpanned.size()) && t->rowsSpanned[column] > 0) ++column;
    }
    t->cursor = std::min(column, kMaxColumns);
    if (t->cursor < static_cast<int>(t->columns.size())) return &t->columns[t->cursor].values;
    return nullptr;
}

bool TableBuilder::openCellRow()
{
    Tag top = c_.out.top().tag;
    if (top == Tag::Tr) return true;
    if (top != Tag::Thead && top != Tag::Tfoot && top != Tag::Tbody) return false;
    TableState* t = current();
    if (!t) return false;
    c_.out.openElement(Tag::Tr, -1, 0, {}, {});
    t->implicitRow = static_cast<int>(c_.out.openCount()) - 1;
    return true;
}

const ComputedValues& TableBuilder::placeCell()
{
    const ComputedValues& v = c_.resolver.top();
    cellValues_ = v;
    placedColumn_ = 0;
    int columns = clampedInt(v[index(P::NumberColumnsSpanned)].number, 1, kMaxColumns);
    int rows = clampedInt(v[index(P::NumberRowsSpanned)].number, 1, kMaxColumns);
    std::string& extra = c_.out.extraAttributes;
    extra.clear();
    if (columns > 1) extra += " colspan=\"" + std::to_string(columns) + "\"";
    if (rows > 1) extra += " rowspan=\"" + std::to_string(rows) + "\"";
    TableState* t = current();
    if (!t) return cellValues_;
    // Backgrounds and borders of the column show on its cells (7.28, 6.7.4).
    if (t->cursor < static_cast<int>(t->columns.size())) {
        const ComputedValues& column = t->columns[t->cursor].values;
        placedColumn_ = 1 + t->columns[t->cursor].content;
        if (cellValues_[index(P::BackgroundColor)].kind != PropertyValue::Kind::Color)
            cellValues_[index(P::BackgroundColor)] = column[index(P::BackgroundColor)];
        const P sides[4][3] = {{P::BorderTopStyle, P::BorderTopWidth, P::BorderTopColor},
                               {P::BorderBottomStyle, P::BorderBottomWidth, P::BorderBottomColor},
                               {P::BorderLeftStyle, P::BorderLeftWidth, P::BorderLeftColor},
                               {P::BorderRightStyle, P::BorderRightWidth, P::BorderRightColor}};
        for (const auto& side : sides) {
            if (!cellValues_[index(side[0])].is("none") || column[index(side[0])].is("none")) continue;
            for (P id : side) cellValues_[index(id)] = column[index(id)];
        }
    }
    int end = std::min(t->cursor + columns, kMaxColumns);
    // Columns of unknown width share what the table has evenly.
    const double even = t->width / std::max<std::size_t>(t->columns.size(), 1);
    t->cellWidth = 0;
    for (int c = t->cursor; c < end; ++c)
        t->cellWidth +=
            c < static_cast<int>(t->columnWidths.size()) && t->columnWidths[c] >= 0 ? t->columnWidths[c] : even;
    if (static_cast<int>(t->rowsSpanned.size()) < end) t->rowsSpanned.resize(end, 0);
    for (int c = t->cursor; c < end; ++c) t->rowsSpanned[c] = rows;
    t->cursor = end;
    return cellValues_;
}

double TableBuilder::cellWidth() const { return tables_.empty() ? 0 : tables_.back().cellWidth; }

void TableBuilder::exitCell()
{
    TableState* t = current();
    if (!t || t->implicitRow < 0) return;
    // ends-row, or a row that has used up the table's columns, ends the implicit row.
    bool ends = c_.resolver.top()[index(P::EndsRow)].is("true");
    if (!t->columns.empty() && t->cursor >= static_cast<int>(t->columns.size())) ends = true;
    if (ends) closeImplicitRow();
}

void TableBuilder::closeImplicitRow()
{
    TableState* t = current();
    if (!t || t->implicitRow < 0) return;
    int row = t->implicitRow;
    t->implicitRow = -1;
    if (row < static_cast<int>(c_.out.openCount())) c_.out.closeDownTo(row);
}

}  // namespace HTML
