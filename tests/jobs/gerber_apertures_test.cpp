// Aperture definition lines: what a line gives, what the table keeps across definitions and
// files, what the aperture list shows, and the definitions of the corpus files.
#include "jobs/gerber_apertures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "jobs/dxf_line_reader.h"
#include "jobs/gerber_tokens.h"

namespace {

using gerber::ApertureRecord;
using gerber::ApertureTable;
using gerber::kCircleShape;
using gerber::kRectangleShape;

// Four hundred digits exceed the range of a double, so the value read is infinity. Dividing it by
// 100 leaves it infinite, and EXPECT_DOUBLE_EQ accepts two equal infinities.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One line and everything it must give. An empty shape stands for a letter that is neither C nor
// R. The number of parameters is compared too, so a surplus zero parameter fails the case.
struct DefinitionCase {
  std::string line;
  std::int64_t code;
  std::optional<double> shape;
  std::vector<double> parameters;
};

// One character after the comma is passed over, then the digits count as a whole number and are
// divided by 100: "1.5240" loses its 1, leaves 5240 and gives 52.4. Only the first parameter loses
// a character, so "0.0300" after an X gives 300 / 100 = 3. The character that stops a number is
// used up with it: in "--5" the second sign ends an empty number, and the 5 starts the next one.
TEST(GerberApertureDefinition, CodeShapeAndParameters) {
  const DefinitionCase cases[] = {
      {"%ADD10C,0.0100*%", 10, kCircleShape, {1}},
      {"%ADD11R,0.0600X0.0300*%", 11, kRectangleShape, {6, 3}},
      {"%ADD12C,1.5240*%", 12, kCircleShape, {52.4}},  // character 9 is not read
      {"%ADD10C, 0.2540*%", 10, kCircleShape, {25.4}},
      {"%ADD35R,.04016X.1*%", 35, kRectangleShape, {40.16, 0.01}},
      {"%ADD12P,2.749271X8X292.500000*%", 12, std::nullopt, {7492.71, 0.08, 2925000}},
      // The D-code is the whole run of digits; the rest follows the shape letter.
      {"%ADD100C,0.0800*%", 100, kCircleShape, {8}},
      {"%ADD010C,0.001*%", 10, kCircleShape, {0.01}},
      {"%ADD5C,00.5*%", 5, kCircleShape, {0.05}},
      {"%ADD" + std::string(30, '9') + "C,0.01*%", gerber::kWholeNumberLimit, kCircleShape, {0.01}},
      // The digits before the stop character, without point, sign or exponent, / 100.
      {"%ADD10C,0-1.5X1E5X.5X+3*%", 10, kCircleShape, {0.15, 0.01, 0.05, 0.03}},
      {"%ADD10C,01.5e-3X1e+X--5*%", 10, kCircleShape, {0.15, 0.01, 0, 0.05}},
      {"%ADD10C,0 7X*%", 10, kCircleShape, {0.07}},
      {"%ADD10C,0" + std::string(400, '1') + "*%", 10, kCircleShape, {kInfinity}},
      // More than nine parameters.
      {"%ADD10R,01X2X3X4X5X6X7X8X9X10X11*%",
       10,
       kRectangleShape,
       {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.11}},
      // The end of the reading.
      {"%ADD10C,0.0100", 10, kCircleShape, {1}},              // runs to the end of the line
      {"%ADD10C,0.01X0.02", 10, kCircleShape, {0.01, 0.02}},  // the last one runs to the end
      {"%ADD10C,0.01X*%", 10, kCircleShape, {0.01}},          // "*" after a stop character
      {"%ADD10C,0.01X5", 10, kCircleShape, {0.01}},           // the last character is not read
      {"%ADD10C,5*%", 10, kCircleShape, {0}},                 // "*" in character 10
      {"%ADD10C,0.01*%X2*", 10, kCircleShape, {0.01, 0, 0, 0.02}},  // "%" is not "*"
      {"%ADD10C,XXXX", 10, kCircleShape, {0, 0}},                   // only separators
      {"%ADD10C", 10, kCircleShape, {0}},                           // an empty first parameter
      {"%ADD10C,", 10, kCircleShape, {0}},
      {"%ADD10X", 10, std::nullopt, {0}},
  };
  for (const auto& c : cases) {
    // Keeps the trace of the case with 400 digits short.
    SCOPED_TRACE(c.line.size() < 80 ? c.line : c.line.substr(0, 80) + "...");
    const auto definition = gerber::read_aperture_definition(c.line);
    // ASSERT leaves the test here, because the lines below dereference the optional.
    ASSERT_TRUE(definition.has_value());
    EXPECT_EQ(definition->code, c.code);
    EXPECT_EQ(definition->shape, c.shape);
    // The sizes must agree before the loop, which indexes both vectors by the expected length; a
    // shorter result would be read past its end.
    ASSERT_EQ(definition->parameters.size(), c.parameters.size());
    for (std::size_t j = 0; j < c.parameters.size(); ++j) {
      // Parameters are numbered from one, as in a table record, where element 0 is the shape.
      EXPECT_DOUBLE_EQ(definition->parameters[j], c.parameters[j]) << "parameter " << j + 1;
    }
  }
}

// A definition starts in the first column with "%ADD" in capitals, followed by at least one digit
// and then a character for the shape. "%ADD010" fails because its digits run to the end of the
// line, and "%ADD-10C" because a sign is not a digit.
TEST(GerberApertureDefinition, LinesThatAreNoDefinition) {
  const std::string lines[] = {
      "",
      "%AD",
      "%ADD",
      "%ADD10",
      "%ADD010",
      "%ADDC10,0.01*%",
      "%add10C,0.01*%",
      " %ADD10C,0.01*%",
      "G04 %ADD10C,0.01*%",
      "%AMOC8*",
      "%ADD-10C,1*%",
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(gerber::read_aperture_definition(line).has_value());
  }
}

// The cells show the values after the division by 100, with a decimal comma: 0.123456 reads as
// 123456 / 100 and shows as "1234,56". Leading zeros do not count, so 0.000123456 gives the same
// text. A value of seventeen whole digits goes to exponent form with fifteen significant digits.
TEST(GerberApertureDefinition, RowTexts) {
  const struct {
    std::string line;
    std::optional<std::string> shape_cell;
    std::vector<std::string> parameter_cells;
  } cases[] = {
      {"%ADD10C,0.0100*%", "C", {"1"}},
      {"%ADD11R,0.0600X0.0300*%", "R", {"6", "3"}},
      {"%ADD12C,1.5240*%", "C", {"52,4"}},
      {"%ADD13C,0.123456*%", "C", {"1234,56"}},
      {"%ADD14C,0.1234567*%", "C", {"12345,67"}},
      {"%ADD15C,0.00001*%", "C", {"0,01"}},
      {"%ADD16O,0.1X0.2*%", std::nullopt, {"0,01", "0,02"}},
      {"%ADD17C,0.000123456*%", "C", {"1234,56"}},
      {"%ADD18C,0.0000000123456*%", "C", {"1234,56"}},
      {"%ADD19C,01234567890123456789*%", "C", {"1,23456789012346E16"}},
      {"%ADD20C,0" + std::string(400, '1') + "*%", "C", {"INF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    const auto definition = gerber::read_aperture_definition(c.line);
    ASSERT_TRUE(definition.has_value());
    // An absent shape cell differs from an empty text: for the O shape the list writes nothing
    // into column 0, which leaves in place whatever the grid already holds there.
    EXPECT_EQ(definition->row.shape_cell, c.shape_cell);
    EXPECT_EQ(definition->row.parameter_cells, c.parameter_cells);
  }
}

// The fifth decimal decides: 0.00004 becomes "0" and 0.00006 becomes "0,0001". Trailing zeros are
// dropped, so 52.4 shows as "52,4" and not with four decimals.
TEST(GerberApertureDefinition, CellTextIsRoundedToFourDecimals) {
  const struct {
    double value;
    std::string text;
  } cases[] = {
      {1, "1"},
      {52.4, "52,4"},
      {0.00004, "0"},
      {0.00006, "0,0001"},
      {1234.56789, "1234,5679"},
      {562949953421311.9, "562949953421312"},     // below 2^49: rounded
      {562949953421312.0625, "562949953421312"},  // 2^49 and above: already four decimals
      {1e18, "1E18"},
      {1e300, "1E300"},
      {kInfinity, "INF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(gerber::parameter_cell_text(c.value), c.text);
  }
}

// A line of hostile length reads in one pass, and every parameter gets its cell.
TEST(GerberApertureDefinition, LongLinesEndTheReading) {
  // Work that grew with the square of the length would stand out here: 200,000 squared is 40
  // billion steps.
  const std::size_t kLength = 200'000;
  // In the first case the first X is passed over and the last character is not read, so 200,000
  // separators leave 199,998 empty parameters. With "*%" behind them the last X counts as well,
  // and the star ends the reading: 199,999.
  const struct {
    std::string name;
    std::string line;
    std::size_t parameters;
  } cases[] = {
      {"separators only", "%ADD10C," + std::string(kLength, 'X'), kLength - 2},
      {"separators and a closing star", "%ADD10C," + std::string(kLength, 'X') + "*%", kLength - 1},
      {"one long number, no star", "%ADD10C,0" + std::string(kLength, '5'), 1},
      // A point or a sign starts a number that the next one stops: two characters a parameter.
      {"points", "%ADD10C,0" + std::string(kLength, '.'), kLength / 2},
      {"signs", "%ADD10C,0" + std::string(kLength, '-'), kLength / 2},
      {"blanks", "%ADD10C,0" + std::string(kLength, ' '), 1},
  };
  for (const auto& c : cases) {
    // Traces the name, because the line itself has some 200,000 characters.
    SCOPED_TRACE(c.name);
    const auto definition = gerber::read_aperture_definition(c.line);
    ASSERT_TRUE(definition.has_value());
    EXPECT_EQ(definition->parameters.size(), c.parameters);
    // The row has a cell for each parameter, also beyond the nine that a table record keeps.
    EXPECT_EQ(definition->row.parameter_cells.size(), c.parameters);
  }
}

// Takes lines through the reader into a table, as two separate steps. GoogleTest builds a new
// fixture for each test, so a table starts untouched and collects only the definitions of its own
// test.
class GerberApertureTable : public testing::Test {
 protected:
  // A failed ASSERT returns from this helper only: the line is not stored, the failure is recorded
  // and the calling test goes on.
  void define(const std::string& line) {
    const auto definition = gerber::read_aperture_definition(line);
    ASSERT_TRUE(definition.has_value()) << line;
    table_.store(*definition);
  }
  // Only for codes 10 to 99: find answers null for the others, and the result is dereferenced
  // unchecked.
  const ApertureRecord& record(int code) const { return *table_.find(code); }

  ApertureTable table_;
};

// A code without a definition has a record of zeros, while a code outside the range has no record.
// Callers therefore have to tell a null pointer from an all-zero record.
TEST_F(GerberApertureTable, StartsAllZeroWithRecordsForTenToNinetyNine) {
  for (int code = gerber::kFirstApertureCode; code <= gerber::kLastApertureCode; ++code) {
    ASSERT_NE(table_.find(code), nullptr) << code;
    EXPECT_EQ(record(code), ApertureRecord{}) << code;
  }
  // The neighbours of both ends, 9 and 100, a negative code and one too large for 32 bits.
  for (const std::int64_t code : {-1LL, 0LL, 9LL, 100LL, 1'000'000'000'000LL}) {
    EXPECT_EQ(table_.find(code), nullptr) << code;
  }
}

// Element 0 of a record is the shape and the parameters follow from element 1. The second line
// gives one parameter, so element 2 keeps the 3 of the first line. The third gives three
// parameters but no known shape, so the circle stays beside 2, 4 and 5.
TEST_F(GerberApertureTable, DefinitionsOverwriteOnlyWhatTheyGive) {
  define("%ADD11R,0.0600X0.0300*%");
  EXPECT_EQ(record(11), (ApertureRecord{kRectangleShape, 6, 3}));
  define("%ADD11C,0.0100*%");  // a later definition, as from a later file
  EXPECT_EQ(record(11), (ApertureRecord{kCircleShape, 1, 3}));
  define("%ADD11O,0.0200X0.0400X0.0500*%");  // another shape: element 0 stays
  EXPECT_EQ(record(11), (ApertureRecord{kCircleShape, 2, 4, 5}));
  EXPECT_EQ(record(10), ApertureRecord{});
  EXPECT_EQ(record(12), ApertureRecord{});
}

// Eleven parameters go in; elements 1 to 9 take the first nine, and the tenth and eleventh are
// dropped instead of being written past the record.
TEST_F(GerberApertureTable, TheFirstNineParametersAreKept) {
  define("%ADD99R,01X2X3X4X5X6X7X8X9X10X11*%");
  EXPECT_EQ(record(99), (ApertureRecord{kRectangleShape, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07,
                                        0.08, 0.09}));
}

// "09" is the number 9 and has no record. The code of 23 nines is held at the whole number limit,
// so it does not wrap round into the range 10 to 99. The comparison covers all 90 records, which
// would also show a store that landed on a wrong code.
TEST_F(GerberApertureTable, CodesOutsideTheTableChangeNothing) {
  define("%ADD10C,0.0100*%");
  define("%ADD99R,0.0600X0.0300*%");
  // Holds copies of the records, so a later store into the table cannot change the picture taken
  // before.
  std::vector<ApertureRecord> before;
  for (int code = 10; code <= 99; ++code) before.push_back(record(code));
  for (const char* line : {"%ADD0C,0.5*%", "%ADD09C,0.5*%", "%ADD100C,0.5*%", "%ADD9999R,0.5*%",
                           "%ADD99999999999999999999999C,0.5*%"}) {
    define(line);
  }
  std::vector<ApertureRecord> after;
  for (int code = 10; code <= 99; ++code) after.push_back(record(code));
  EXPECT_EQ(after, before);
}

// The aperture list as the main window fills it: the definitions of a file, a row per definition.
// The grid is a map of the cells set.
class GerberApertureList : public testing::Test {
 protected:
  using Grid = std::map<std::pair<int, int>, std::string>;  // (column, row) -> text

  // Runs a whole file text through the line reader and the definition loop. Table and grid are
  // members, so a second call in the same test would add to what the first one left.
  void read_file(const std::string& file_text) {
    std::istringstream in(file_text);
    dxf::LineReader lines(in, "test.gbr");
    gerber::read_aperture_definitions(lines, table_,
                                      [&](int column, int row, const std::string& text) {
                                        // A later text for the same cell replaces the earlier one,
                                        // so the map shows the final state of the grid and not the
                                        // order of the writes.
                                        grid_[{column, row}] = text;
                                      });
  }
  // Answers an empty text for a cell that was not set as well as for one set to nothing. Where
  // that difference matters, a test compares the whole grid.
  std::string cell(int column, int row) const {
    const auto found = grid_.find({column, row});
    return found == grid_.end() ? "" : found->second;
  }

  ApertureTable table_;
  Grid grid_;
};

// Rows count from 1, and lines that define nothing use no row. Each definition puts the marker
// into column 0 of the row below, where the next shape overwrites it: row 2 holds "-END-" after
// D10 and "R" after D11, which moves the marker to row 3.
TEST_F(GerberApertureList, EndMarkerMovesDownWithEveryRow) {
  read_file(
      "G04 header*\r\n%FSLAX24Y24*%\r\n%ADD10C,0.0100*%\r\n%ADD11R,0.0600X0.0300*%\r\n"
      "G54D10*\r\n");
  EXPECT_EQ(grid_, (Grid{{{0, 1}, "C"},
                         {{1, 1}, "1"},
                         {{0, 2}, "R"},
                         {{1, 2}, "6"},
                         {{2, 2}, "3"},
                         {{0, 3}, "-END-"}}));
}

// The O shape writes no cell in column 0, so the marker that D10 left in row 2 stays beside the
// parameters of D11. The marker that D11 puts into row 3 is then replaced by the "C" of D12.
TEST_F(GerberApertureList, RowWithAnotherShapeKeepsTheEndMarkerOfTheRowBefore) {
  read_file("%ADD10C,0.0100*%\n%ADD11O,0.0200X0.0400*%\n%ADD12C,0.0300*%\n");
  EXPECT_EQ(cell(0, 1), "C");
  EXPECT_EQ(cell(0, 2), "-END-");
  EXPECT_EQ(cell(1, 2), "2");
  EXPECT_EQ(cell(2, 2), "4");
  EXPECT_EQ(cell(0, 3), "C");
  EXPECT_EQ(cell(0, 4), "-END-");
}

// No earlier definition has put a marker into row 1, so cell (0, 1) is missing from the map
// altogether.
TEST_F(GerberApertureList, FirstRowWithAnotherShapeLeavesColumnZeroEmpty) {
  read_file("%ADD10O,0.0200X0.0400*%\n");
  EXPECT_EQ(grid_, (Grid{{{1, 1}, "2"}, {{2, 1}, "4"}, {{0, 2}, "-END-"}}));
}

// The marker comes with a definition, not with the end of the file, so no definition means no
// marker.
TEST_F(GerberApertureList, FileWithoutDefinitionsLeavesTheGridEmpty) {
  read_file("G04 no apertures*\n%FSLAX24Y24*%\nX100Y100D02*\nM02*\n");
  EXPECT_TRUE(grid_.empty());
}

// Rows follow the definitions, not the codes: both lines stay visible while the record of D10
// holds the later value.
TEST_F(GerberApertureList, CodeDefinedTwiceHasTwoRowsAndTheSecondWins) {
  read_file("%ADD10C,0.0100*%\n%ADD10C,0.0200*%\n");
  EXPECT_EQ(cell(1, 1), "1");
  EXPECT_EQ(cell(1, 2), "2");
  EXPECT_EQ(cell(0, 3), "-END-");
  EXPECT_EQ((*table_.find(10))[1], 2);
}

// Showing a row does not depend on storing the definition: D100 has no record and still appears in
// the list.
TEST_F(GerberApertureList, CodeOutsideTheTableKeepsItsRow) {
  read_file("%ADD100C,0.0800*%\n");
  EXPECT_EQ(grid_, (Grid{{{0, 1}, "C"}, {{1, 1}, "8"}, {{0, 2}, "-END-"}}));
  EXPECT_EQ(*table_.find(10), ApertureRecord{});
}

// Definitions of real files, as the aperture list shows them.
TEST(GerberApertureCorpus, DefinitionsOfRealFiles) {
  const std::filesystem::path folder = std::filesystem::path(ZEL_CORPUS_DIR) / "gerber";
  // GTEST_SKIP returns from the test, so a machine without the corpus reports a skip and not a
  // failure.
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder;
  // The definitions are checked as read and not through a table, because D133 lies outside the
  // codes that have a record.
  const struct {
    std::string file;
    int rows;  // definition lines, as the corpus notes count them
    std::int64_t code;
    std::optional<double> shape;
    std::vector<double> parameters;
  } cases[] = {
      {"eagle9_x2_copper_top.gbr", 7, 11, kCircleShape, {5400}},
      {"eagle9_x2_copper_top.gbr", 7, 10, std::nullopt, {4296.21, 0.08, 1125000}},
      {"allegro166_minnowmax_sps.gbr", 53, 35, kRectangleShape, {40.16, 0.01}},
      {"large_altium_limesdr_bottom.gbr", 133, 10, kCircleShape, {30.9}},
      {"protel_sesgif_mech1.gbr", 124, 133, kRectangleShape, {0.75, 0.67}},
      {"mentor_lasmo_smtop.gbr", 41, 10, kCircleShape, {78.74}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + ", D" + std::to_string(c.code));
    // Binary mode leaves the line ends as they are in the file, so the line reader gets the same
    // bytes on each platform.
    std::ifstream in(folder / c.file, std::ios::binary);
    dxf::LineReader lines(in, c.file);
    int rows = 0;
    std::optional<gerber::ApertureDefinition> found;
    while (const auto line = lines.next()) {
      auto definition = gerber::read_aperture_definition(*line);
      if (!definition) continue;
      ++rows;
      // A code defined again replaces the one found before, as it would in the table. The row is
      // counted either way.
      if (definition->code == c.code) found = std::move(definition);
    }
    EXPECT_EQ(rows, c.rows);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->shape, c.shape);
    ASSERT_EQ(found->parameters.size(), c.parameters.size());
    for (std::size_t j = 0; j < c.parameters.size(); ++j) {
      EXPECT_DOUBLE_EQ(found->parameters[j], c.parameters[j]) << "parameter " << j + 1;
    }
  }
}

}  // namespace
