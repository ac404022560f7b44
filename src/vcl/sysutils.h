// Number and text conversions of the toolkit, with the program's fixed decimal separator ",".
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

// Fixed so that settings files keep their meaning on every locale.
inline constexpr char DecimalSeparator = ',';

// The general real conversion: spaces, optional sign, digits with at most one separator, an
// optional exponent, spaces. Raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const std::string& text);
bool TryStrToFloat(const std::string& text, double& value);

// General form with up to 15 significant digits: 400, 0,05, 133,33333, 1E-5.
std::string FloatToStr(double value);

// Decimal, or hexadecimal after "$" or "0x"; leading spaces allowed. Raises EConvertError
// "'%s' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, std::int32_t& value);
std::string IntToStr(std::int64_t value);

}  // namespace vcl
