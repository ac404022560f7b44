#include "app/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "vcl/math.h"
#include "vcl/system.h"
#include "vcl/sysutils.h"

namespace {

constexpr long double kScale = 10000.0L;  // ten-thousandths per unit
constexpr int kScaleDigits = 4;

[[noreturn]] void conversion_error(const std::string& text) {
  throw vcl::EConvertError("'" + text + "' is not a valid floating point value");
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A number text split into value = 0.significant x 10^magnitude, read in one pass.
struct DecimalText {
  bool negative = false;
  std::string significant;     // no leading or trailing zeros; empty for zero
  std::int64_t magnitude = 0;  // the first significant digit stands for 10^(magnitude - 1)
};

// Beyond this a written exponent changes nothing: any such number is 0 or out of range. It
// also keeps the magnitude far from the ends of its type, whatever the text's length.
constexpr std::int64_t kExponentBound = 1'000'000'000'000'000;

// Reads the accepted form: spaces, sign, digits with at most one separator, an optional
// exponent, spaces. False for any other text.
bool read_decimal(const std::string& text, DecimalText& number) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  bool digits = false;
  bool separator = false;
  std::size_t zeros = 0;  // zeros read after the last significant digit
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == vcl::DecimalSeparator && !separator) {
      separator = true;
      continue;
    }
    if (!is_digit(c)) break;
    digits = true;
    const bool leading = number.significant.empty() && c == '0';
    if (!separator && !leading) ++number.magnitude;
    if (separator && leading) --number.magnitude;
    if (leading) continue;
    if (c == '0') {
      ++zeros;
    } else {
      number.significant.append(zeros, '0');
      number.significant += c;
      zeros = 0;
    }
  }
  if (!digits && !separator) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative_exponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    const std::size_t first = i;
    std::int64_t exponent = 0;
    for (; i < n && is_digit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentBound);
    }
    if (i == first) return false;
    number.magnitude += negative_exponent ? -exponent : exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  return i == n;
}

// The count of ten-thousandths of a fixed-point text, rounded exactly from its decimal digits:
// ties to even.
std::int64_t fixed_point_count(const std::string& text) {
  DecimalText number;
  if (!read_decimal(text, number)) conversion_error(text);
  const std::string& digits = number.significant;
  if (digits.empty()) return 0;  // zero, whatever its exponent

  // Digits of the whole count; the ones after them are dropped by the rounding.
  const std::int64_t whole_digits = number.magnitude + kScaleDigits;
  constexpr std::int64_t kMostWholeDigits = std::numeric_limits<std::uint64_t>::digits10;
  if (whole_digits > kMostWholeDigits) conversion_error(text);  // 10^19 and more
  if (whole_digits < 0) return 0;                               // below 0.1 of the last place

  const auto whole = static_cast<std::size_t>(whole_digits);
  std::uint64_t count = 0;
  for (std::size_t k = 0; k < whole; ++k) {
    count = count * 10 + static_cast<std::uint64_t>(k < digits.size() ? digits[k] - '0' : 0);
  }
  if (whole < digits.size() && digits[whole] >= '5') {
    // Exactly one half when no digit follows: the significant digits end in no zero.
    const bool above_half = digits[whole] > '5' || whole + 1 < digits.size();
    if (above_half || count % 2 == 1) ++count;
  }
  // The range is that of the signed count: -2^63 .. 2^63 - 1.
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) +
                              (number.negative ? 1 : 0);
  if (count > limit) conversion_error(text);
  return number.negative ? static_cast<std::int64_t>(~count + 1) : static_cast<std::int64_t>(count);
}

}  // namespace

std::string dot_to_comma(const std::string& text) {
  std::string result = text;
  for (char& ch : result) {
    if (ch == '.') ch = ',';
  }
  return result;
}

double fixed_point_value(const std::string& text) {
  return static_cast<double>(static_cast<long double>(fixed_point_count(text)) / kScale);
}

double dot_tolerant_value(const std::string& text) {
  return fixed_point_value(dot_to_comma(text));
}

std::string fixed_point_text(double value) {
  const long double scaled = static_cast<long double>(value) * kScale;
  if (!(std::fabs(scaled) < static_cast<long double>(std::numeric_limits<std::int64_t>::max()))) {
    return vcl::FloatToStr(value);  // no fixed-point value exists for it
  }
  std::int64_t count = vcl::Round(scaled);
  std::string text = count < 0 ? "-" : "";
  std::uint64_t magnitude =
      count < 0 ? ~static_cast<std::uint64_t>(count) + 1 : static_cast<std::uint64_t>(count);
  text += std::to_string(magnitude / 10000);
  std::uint64_t fraction = magnitude % 10000;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    digits.insert(0, 4 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += vcl::DecimalSeparator + digits;
  }
  return text;
}
