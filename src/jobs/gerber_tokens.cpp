// The decimal number rule, the number reader and the line tokenizer.
#include "jobs/gerber_tokens.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace gerber {

namespace {

// Decimal exponents beyond which a double is infinite or 0 whatever its digits.
constexpr std::int64_t kOverflowMagnitude = 400;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The run of digits of `text` from `i` on; `i` moves past it.
std::string_view digit_run(std::string_view text, std::size_t& i) {
  const std::size_t first = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  return text.substr(first, i - first);
}

// The powers of ten that a double holds exactly, and the digits of an integer that it holds
// exactly whatever they are.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::int64_t kLargestExactPower = 22;
constexpr std::size_t kExactDigits = 15;

// The digits of `whole` and `fraction` times 10^scale, without a text of them, when the
// significant digits and the power of ten are exact doubles: one multiplication or division of
// exact operands is correctly rounded. Nothing otherwise.
std::optional<double> exact_product(std::string_view whole, std::string_view fraction,
                                    std::int64_t scale) {
  std::int64_t digits = 0;
  std::size_t significant = 0;
  for (const std::string_view part : {whole, fraction}) {
    for (const char c : part) {
      if (significant == 0 && c == '0') continue;
      if (++significant > kExactDigits) return std::nullopt;
      digits = digits * 10 + (c - '0');
    }
  }
  if (digits == 0) return 0.0;
  if (scale > kLargestExactPower || scale < -kLargestExactPower) return std::nullopt;
  const auto value = static_cast<double>(digits);
  return scale >= 0 ? value * kExactPowersOfTen[scale] : value / kExactPowersOfTen[-scale];
}

// The value of a scanned number: sign, digits, point and exponent as written; 0 without digits.
double number_value(const DecimalNumber& number) {
  const auto fraction_length = static_cast<std::int64_t>(number.fraction_digits.size());
  const std::int64_t scale = number.exponent - fraction_length;
  const std::optional<double> exact =
      exact_product(number.whole_digits, number.fraction_digits, scale);
  const double magnitude = exact ? *exact : decimal_value(number.mantissa_digits(), scale);
  return number.negative ? -magnitude : magnitude;
}

}  // namespace

std::string DecimalNumber::mantissa_digits() const {
  std::string digits(whole_digits);
  digits += fraction_digits;
  return digits;
}

std::int64_t whole_number(std::string_view digits) {
  std::int64_t value = 0;
  for (const char c : digits) value = std::min(value * 10 + (c - '0'), kWholeNumberLimit);
  return value;
}

DecimalNumber scan_decimal(std::string_view text) {
  DecimalNumber number;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  number.whole_digits = digit_run(text, i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    number.fraction_digits = digit_run(text, i);
  }
  const bool mantissa = !number.whole_digits.empty() || !number.fraction_digits.empty();
  if (mantissa && i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    const std::int64_t exponent = whole_number(digit_run(text, i));
    number.exponent = negative_exponent ? -exponent : exponent;
  }
  number.length = i;
  return number;
}

double decimal_value(std::string_view digits, std::int64_t scale) {
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0;
  // The value lies in [10^magnitude, 10^(magnitude + 1)).
  const std::int64_t magnitude = static_cast<std::int64_t>(digits.size()) - 1 + scale;
  constexpr double infinity = std::numeric_limits<double>::infinity();
  if (magnitude > kOverflowMagnitude) return infinity;
  if (magnitude < -kOverflowMagnitude) return 0;
  std::string text(digits);
  text += 'e';
  text += std::to_string(scale);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) return magnitude > 0 ? infinity : 0;
  return value;
}

void get_number(std::string_view s, std::size_t pos, double& value, std::size_t& len) {
  assert(pos >= 1);
  const std::string_view text = pos <= s.size() ? s.substr(pos - 1) : std::string_view{};
  if (text.empty()) {
    value = 0;
    len = 1;
    return;
  }
  const DecimalNumber number = scan_decimal(text);
  value = number_value(number);
  len = number.length == text.size() ? s.size() : number.length + 1;
}

void out_str(std::string_view line, const TokenOperation& operand) {
  if (line.empty()) return;
  std::size_t pos = 1;
  do {
    std::size_t number_start = pos - 1;
    while (number_start < line.size() && !is_digit(line[number_start])) ++number_start;
    const std::string_view letters = line.substr(pos - 1, number_start - (pos - 1));
    pos += letters.size();
    double value = 0;
    std::size_t len = 0;
    get_number(line, pos, value, len);
    pos += len - 1;  // on the stop character, or beyond the end of the line
    operand(letters, value);
  } while (pos < line.size());
}

}  // namespace gerber
