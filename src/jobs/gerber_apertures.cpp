// Reading aperture definition lines into the aperture list and the aperture table.
#include "jobs/gerber_apertures.h"

#include <algorithm>
#include <cmath>

#include "jobs/gerber_tokens.h"
#include "vcl/math.h"
#include "vcl/sysutils.h"

namespace gerber {

namespace {

constexpr std::string_view kDefinitionStart = "%ADD";
constexpr std::string_view kDigits = "0123456789";
constexpr std::size_t kShapeToParameters = 3;  // the shape letter, the separator, one more

// The digits of a parameter before its stop character as one whole number, divided by 100.
double parameter_value(const DecimalNumber& number) {
  return decimal_value(number.mantissa_digits(), 0) / 100;
}

std::optional<double> shape_of(char letter) {
  if (letter == 'C') return kCircleShape;
  if (letter == 'R') return kRectangleShape;
  return std::nullopt;
}

// The parameters from index `first` of `line` on.
std::vector<double> read_parameters(std::string_view line, std::size_t first) {
  std::vector<double> parameters;
  std::size_t p = first;
  do {
    const std::string_view text = p < line.size() ? line.substr(p) : std::string_view{};
    const DecimalNumber number = scan_decimal(text);
    parameters.push_back(parameter_value(number));
    p += number.length + 1;  // right after the stop character; past the end when there is none
  } while (p + 1 < line.size() && line[p] != '*');
  return parameters;
}

}  // namespace

const ApertureRecord* ApertureTable::find(std::int64_t code) const {
  if (code < kFirstApertureCode || code > kLastApertureCode) return nullptr;
  return &records_[static_cast<std::size_t>(code - kFirstApertureCode)];
}

void ApertureTable::store(const ApertureDefinition& definition) {
  if (find(definition.code) == nullptr) return;
  ApertureRecord& record = records_[static_cast<std::size_t>(definition.code - kFirstApertureCode)];
  if (definition.shape) record[0] = *definition.shape;
  const std::size_t count = std::min(definition.parameters.size(), kRecordParameters);
  std::copy_n(definition.parameters.begin(), count, record.begin() + 1);
}

std::optional<ApertureDefinition> read_aperture_definition(std::string_view line) {
  if (!line.starts_with(kDefinitionStart)) return std::nullopt;
  const std::size_t code_start = kDefinitionStart.size();
  const std::size_t shape_index = line.find_first_not_of(kDigits, code_start);
  if (shape_index == code_start || shape_index == std::string_view::npos) return std::nullopt;

  ApertureDefinition definition;
  definition.code = whole_number(line.substr(code_start, shape_index - code_start));
  definition.shape = shape_of(line[shape_index]);
  if (definition.shape) definition.row.shape_cell = std::string(1, line[shape_index]);
  definition.parameters = read_parameters(line, shape_index + kShapeToParameters);
  for (const double value : definition.parameters) {
    definition.row.parameter_cells.push_back(parameter_cell_text(value));
  }
  return definition;
}

std::string parameter_cell_text(double value) {
  // From 2^49 on a double is a multiple of 1/16 and has no more than four decimals; rounding
  // it (or infinity) would leave the integer range of RoundTo.
  constexpr double kWithoutFourthDecimal = 562949953421312.0;  // 2^49
  if (std::fabs(value) < kWithoutFourthDecimal) value = vcl::RoundTo(value, -4);
  return vcl::FloatToStr(value);
}

void list_aperture_row(const ApertureRow& row, int count, const SetCell& set_cell) {
  if (row.shape_cell) set_cell(0, count, *row.shape_cell);
  int column = 1;
  for (const std::string& text : row.parameter_cells) set_cell(column++, count, text);
  set_cell(0, count + 1, "-END-");
}

void read_aperture_definitions(dxf::LineReader& lines, ApertureTable& table,
                               const SetCell& set_cell) {
  int count = 0;
  while (const auto line = lines.next()) {
    if (const auto definition = read_aperture_definition(*line)) {
      ++count;
      table.store(*definition);
      list_aperture_row(definition->row, count, set_cell);
    }
  }
}

}  // namespace gerber
