#pragma once

#include "output/ContentModel.h"
#include "properties/PropertyResolver.h"
#include "render/Frame.h"

#include <pugixml.hpp>

#include <vector>

namespace HTML {

struct RenderContext;

// Tables (6.7): the open tables' columns, the rows that cells without rows (starts-row,
// ends-row) fall into, spans, and the column properties pushed onto the cells. The
// block writer opens and closes the elements; this decides what they are.
class TableBuilder {
public:
    explicit TableBuilder(RenderContext& context) : c_(context) {}

    // The element of a table object (table, thead, tfoot, tbody, tr, td, th); for another
    // block, p or div. A table-row starts a new row of the current table.
    Tag tagFor(Frame& f);
    // A table entered: its state, with its width.
    void startTable(Frame& f);
    // A table has ended; writes what XHTML still needs, or takes back a table without rows.
    void endTable(Frame& f);
    void enterColumn();
    // A header, footer or body opens: the columns go before it.
    void enterGroup();
    // A group or row has been written (and kept).
    void groupWritten(Tag tag);

    // Before a cell's properties are resolved (its attributes collected): where it falls and
    // which column's values from-table-column() reads (null for none). starts-row ends the
    // implicit row before it.
    const ComputedValues* columnForCell();
    // A cell straight in a group opens an implicit row; false when no row may open.
    bool openCellRow();
    // The cell's values with its column's background and borders (7.28, 6.7.4), and its
    // spans as colspan/rowspan for its start tag.
    const ComputedValues& placeCell();
    // What placeCell merged into the cell's values: 0 for nothing, else 1 + the content
    // number of the column's values.
    std::uint64_t placedColumn() const { return placedColumn_; }
    // While the cell's values are the resolver's top.
    void exitCell();
    void closeImplicitRow();
    // Content that needs a body where none is open: the columns go first.
    void anonymousBody();
    // Whether any th was written (the sheet then gives th the look of td).
    bool headerCellsWritten() const { return headerCellsWritten_; }
    // The width in points that print gives the innermost open table's current cell (its
    // columns' share of the table), or 0 outside tables.
    double cellWidth() const;

private:
    struct TableColumn {
        PropertyValue width;
        ComputedValues values;
        std::uint64_t content = 0;  // the values' content number (PropertyResolver::contentAt)
    };
    struct TableState {
        std::vector<TableColumn> columns;
        std::vector<int> rowsSpanned;  // per column: rows still covered by a cell above
        bool columnsWritten = false;
        bool bodyWritten = false;
        bool headWritten = false, footWritten = false;  // XHTML allows one of each, before any tbody
        bool groupWritten = false;                      // a header, footer or body with rows
        int implicitRow = -1;                           // open index of a row opened for cells without rows
        int cursor = 0;                                 // next free column in the current row
        double width = 0;                               // points
        std::vector<double> columnWidths;               // points, -1 where unknown
        double cellWidth = 0;                           // of the cell last placed, points
    };

    TableState* current();
    void writeColumns(TableState& table);

    RenderContext& c_;
    std::vector<TableState> tables_;  // the open tables, innermost last
    ComputedValues cellValues_;
    std::uint64_t placedColumn_ = 0;
    bool headerCellsWritten_ = false;
};

}  // namespace HTML
