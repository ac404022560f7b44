// The string grid: a table of text cells with fixed rows and columns.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls.h"

namespace vcl {

// Cells are addressed (column, row) from 0. The grid keeps the text of every cell that was set,
// also outside its columns and rows, and shows those inside them.
class TStringGrid : public TControl {
 public:
  TStringGrid(TComponent* owner, TWinControl* parent);

  void SetColCount(int count);
  void SetRowCount(int count);
  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  void SetFixedRows(int count);  // the first rows: headers that do not scroll
  void SetFixedCols(int count);
  void SetDefaultRowHeight(int pixels);
  void SetColWidth(int column, int pixels);

  std::string Cell(int column, int row) const;  // "" for a cell never set
  void SetCell(int column, int row, const std::string& text);

 private:
  void refresh();
  int col_count_ = 5;
  int row_count_ = 5;
  int fixed_rows_ = 1;
  int fixed_cols_ = 1;
  std::map<std::pair<int, int>, std::string> cells_;
};

}  // namespace vcl
