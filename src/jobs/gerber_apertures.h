// Gerber aperture definitions ("%ADD" lines): the aperture table of the D-codes 10 to 99, and
// the reading of one definition line into its row of the aperture list and its table update.
//
// The main window's aperture reader runs read_aperture_definitions over the chosen file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/dxf_line_reader.h"

namespace gerber {

inline constexpr int kFirstApertureCode = 10;
inline constexpr int kLastApertureCode = 99;

// Element 0 of a record: the shape.
inline constexpr double kCircleShape = 1.0;     // "C"
inline constexpr double kRectangleShape = 2.0;  // "R"

// Parameters a record keeps, in elements 1 to 9.
inline constexpr std::size_t kRecordParameters = 9;

// One aperture: element 0 the shape, elements 1 to 9 parameters 1 to 9.
using ApertureRecord = std::array<double, 1 + kRecordParameters>;

// The texts of one row of the aperture list.
struct ApertureRow {
  std::optional<std::string> shape_cell;     // column 0: "C", "R", or nothing (left as it is)
  std::vector<std::string> parameter_cells;  // column j: parameter j, every one of the line
};

// What one definition line gives.
struct ApertureDefinition {
  std::int64_t code = 0;           // the D-code as written, saturated; only 10..99 are stored
  std::optional<double> shape;     // kCircleShape, kRectangleShape, or nothing for another letter
  std::vector<double> parameters;  // every parameter of the line, in order
  ApertureRow row;
};

// The aperture table: one record per D-code 10 to 99, all zero at first. It is never cleared;
// every definition overwrites only what it gives.
class ApertureTable {
 public:
  // The record of `code`, or nullptr for a code outside 10 to 99.
  const ApertureRecord* find(std::int64_t code) const;

  // Stores a definition of a code in 10 to 99: its shape into element 0 (when it has one) and
  // its first nine parameters into elements 1 to 9; the other elements keep their values. A
  // definition of another code changes nothing.
  void store(const ApertureDefinition& definition);

 private:
  std::array<ApertureRecord, kLastApertureCode - kFirstApertureCode + 1> records_{};
};

// Reads one line (without its line end). Nothing when it is no definition: a line that does not
// begin with "%ADD", has no digit after it, or ends with its digits. Otherwise the D-code is the
// whole run of digits after "%ADD", the shape letter the character after that run ("C" circle,
// "R" rectangle), and the parameters are read from the third character after the shape letter:
// each up to its stop character (the number rule of scan_decimal), the next one right after it,
// until the next one would start at "*" or at or after the last character of the line, or a
// parameter runs to the end of the line. The first parameter is always read, if need be from an
// empty text. A parameter's value is the digits it holds before its stop character, taken as
// one whole number without point, sign or exponent, divided by 100: "0.0100" gives 1, "-1.5"
// gives 0.15, "1E5" gives 0.01.
std::optional<ApertureDefinition> read_aperture_definition(std::string_view line);

// The list's text of a parameter: rounded to four decimals, in the general number format with
// the decimal separator ",": "1", "52,4", "0,0001".
std::string parameter_cell_text(double value);

// Sets one cell of the aperture list.
using SetCell = std::function<void(int column, int row, const std::string& text)>;

// Writes the row of the count-th definition of a file (count from 1) into row `count` and
// "-END-" into column 0 of the row below. A row without a shape cell leaves column 0 as it was,
// so the "-END-" of the row before stays visible there.
void list_aperture_row(const ApertureRow& row, int count, const SetCell& set_cell);

// Reads every line of a file (the job files' line reader): each definition line goes into the
// table and, as the count-th definition of the file, into the aperture list.
void read_aperture_definitions(dxf::LineReader& lines, ApertureTable& table,
                               const SetCell& set_cell);

}  // namespace gerber
