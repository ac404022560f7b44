// The string grid over QTableWidget: fixed rows and columns are drawn as header cells.
#include "grids.h"

#include <QHeaderView>
#include <QTableWidget>

#include "qt_glue.h"

namespace vcl {

namespace {

// Keeps the texts in a map keyed by (column, row) and mirrors those inside the counts in a
// QTableWidget. The map is the source: refresh() fills the shown cells from it whenever a count
// changes, so a text survives the grid shrinking and growing again. Qt addresses items as (row,
// column), the reverse of this class.
QTableWidget* table_of(const TStringGrid* grid) {
  return static_cast<QTableWidget*>(grid->widget());
}

}  // namespace

TStringGrid::TStringGrid(TComponent* owner, TWinControl* parent)
    : TControl(owner, parent, new QTableWidget(client_of(parent))) {
  QTableWidget* table = table_of(this);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  refresh();
}

void TStringGrid::SetColCount(int count) {
  col_count_ = count;
  refresh();
}

void TStringGrid::SetRowCount(int count) {
  row_count_ = count;
  refresh();
}

void TStringGrid::SetFixedRows(int count) {
  fixed_rows_ = count;
  refresh();
}

void TStringGrid::SetFixedCols(int count) {
  fixed_cols_ = count;
  refresh();
}

void TStringGrid::SetDefaultRowHeight(int pixels) {
  QHeaderView* rows = table_of(this)->verticalHeader();
  // The header's own minimum could be larger than the height asked for.
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(pixels);
  rows->setSectionResizeMode(QHeaderView::Fixed);
}

void TStringGrid::SetColWidth(int column, int pixels) {
  table_of(this)->setColumnWidth(column, pixels);
}

std::string TStringGrid::Cell(int column, int row) const {
  const auto found = cells_.find({column, row});
  return found == cells_.end() ? "" : found->second;
}

void TStringGrid::SetCell(int column, int row, const std::string& text) {
  // An empty text is stored as no entry, since Cell gives "" either way.
  if (text.empty()) {
    cells_.erase({column, row});
  } else {
    cells_[{column, row}] = text;
  }
  if (column < col_count_ && row < row_count_) {
    table_of(this)->item(row, column)->setText(to_qstring(text));
  }
}

void TStringGrid::refresh() {
  QTableWidget* table = table_of(this);
  table->setColumnCount(col_count_);
  table->setRowCount(row_count_);
  const QBrush fixed = table->palette().button();
  for (int row = 0; row < row_count_; ++row) {
    for (int column = 0; column < col_count_; ++column) {
      QTableWidgetItem* item = table->item(row, column);
      if (item == nullptr) {
        // The table takes ownership of the item and deletes it when a smaller count drops its
        // cell.
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
      }
      item->setText(to_qstring(Cell(column, row)));
      const bool is_fixed = row < fixed_rows_ || column < fixed_cols_;
      // An empty brush brings back the table's own background where a cell is no longer fixed.
      item->setBackground(is_fixed ? fixed : QBrush());
    }
  }
}

}  // namespace vcl
