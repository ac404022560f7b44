// Number texts of edit boxes and DXF values: fixed-point values of four decimals, with the
// program's decimal separator ",".
#pragma once

#include <string>

// A copy of `text` with every "." replaced by ",".
std::string dot_to_comma(const std::string& text);

// The fixed-point conversion: spaces, optional sign, digits with at most one ",", an optional
// exponent, spaces; the number rounded to four decimals, ties to even. Raises EConvertError
// "'<text>' is not a valid floating point value" for any other text and for a number outside
// the 64-bit range of ten-thousandths.
double fixed_point_value(const std::string& text);

// The dot-tolerant conversion: dot_to_comma, then the fixed-point conversion.
double dot_tolerant_value(const std::string& text);

// The fixed-point text of a value: rounded to four decimals (ties to even), no trailing zeros,
// "," as separator: 400, 133,3333, 1,286, -0,5. A value beyond the fixed-point range is written
// in the general real form.
std::string fixed_point_text(double value);
