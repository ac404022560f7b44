// The Gerber and Excellon line tokenizer: the decimal number rule, the number reader
// `get_number` and the line cutter `out_str`, which hands every token of a line to a token
// operation. Positions are counted from 1, as the interpreter counts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gerber {

// The decimal number at the start of a text, as far as its characters can continue one:
// leading blanks, an optional sign, digits, an optional "." and digits (the digits before the
// point may be missing), an optional exponent ("E" or "e", an optional sign, digits; only after
// a digit of the mantissa). The first character that cannot continue the number is its stop
// character. "1e" and "1e+" continue to their end; in "1eX" the stop character is the "X".
struct DecimalNumber {
  std::size_t length = 0;            // characters before the stop character
  bool negative = false;             // a "-" sign
  std::string_view whole_digits;     // the digits before the point
  std::string_view fraction_digits;  // the digits after the point
  std::int64_t exponent = 0;         // the written exponent, 0 without one (whole_number)

  // The digits before and after the point, in one string.
  std::string mantissa_digits() const;
};

// The whole number of a run of decimal digits, saturated at kWholeNumberLimit: far beyond any
// D-code, and an exponent that sums with any line length without leaving the int64 range.
inline constexpr std::int64_t kWholeNumberLimit = 1'000'000'000'000'000;  // 10^15
std::int64_t whole_number(std::string_view digits);

// Scans the number at the start of `text`; the views point into `text`.
DecimalNumber scan_decimal(std::string_view text);

// The value of the digit string `digits` times 10^scale, correctly rounded: infinity above the
// range of a double, 0 below it and for no digits.
double decimal_value(std::string_view digits, std::int64_t scale);

// Reads the number that begins at character `pos` (from 1) of `s`. `value` is its value;
// `len` is the position of its stop character counted from `pos` (1 = the character at pos),
// or the length of the whole of `s` when the number runs to the end of `s`. A pos beyond the
// end reads an empty text: value 0, len 1.
void get_number(std::string_view s, std::size_t pos, double& value, std::size_t& len);

// Receives one token: `letters` (possibly empty, never holding a decimal digit; a view into the
// line) and `value` (never negative).
using TokenOperation = std::function<void(std::string_view letters, double value)>;

// Cuts `line` (without its line end) into tokens, each the characters up to the next decimal
// digit followed by the number that begins there, and calls `operand` for each, in the order of
// the line. The reading ends when the position reaches the last character of the line, so a
// closing "*" gives no token; a line without digits gives one token of the whole line and 0; an
// empty line gives none.
void out_str(std::string_view line, const TokenOperation& operand);

}  // namespace gerber
