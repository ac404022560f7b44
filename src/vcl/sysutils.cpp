// Number and text conversions with the fixed decimal separator.
#include "sysutils.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "system.h"

namespace vcl {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The C library's reading of a number in the C locale, whatever the program's locale is.
double c_strtod(const std::string& number) {
  // Created once, on the first call, and kept for the rest of the run.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtod_l(number.c_str(), nullptr, c_locale);
}

// Rewrites the accepted form of `text` as a C number: "-12.5e3". False when it is not one.
bool c_number(const std::string& text, std::string& number) {
  // `number` is only appended to, so the caller passes it empty; after a false return it may hold
  // part of a number.
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false;
  bool separator = false;
  std::string mantissa;
  for (; i < n; ++i) {
    if (is_digit(text[i])) {
      mantissa += text[i];
      digits = true;
    } else if (text[i] == DecimalSeparator && !separator) {
      mantissa += '.';
      separator = true;
    } else {
      break;
    }
  }
  // Turns away an empty text, blanks alone and a sign alone.
  if (!digits && !separator) return false;
  number += digits ? mantissa : "0";  // a lone separator reads as 0
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    number += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
    const std::size_t first_digit = i;
    while (i < n && is_digit(text[i])) number += text[i++];
    // An exponent needs a digit: "1E" and "1E+" are refused here, where strtod would quietly read
    // 1.
    if (i == first_digit) return false;
  }
  while (i < n && text[i] == ' ') ++i;
  // Whatever follows the number other than spaces makes it invalid, as in "12x" or "1 2". c_strtod
  // does not report where it stopped, so this is the place that decides.
  return i == n;
}

// The digits of a whole number in base 10 or 16, at most `limit`.
bool read_digits(const std::string& text, std::size_t i, int base, std::uint64_t limit,
                 std::uint64_t& value) {
  // Refuses a sign or a prefix with nothing after it, such as "-" or "$".
  if (i == text.size()) return false;
  value = 0;
  for (; i < text.size(); ++i) {
    int digit = 0;
    const char c = text[i];
    if (is_digit(c)) {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication and
    // cannot overflow 64 bits, however long the text.
    if (value > limit) return false;
  }
  return true;
}

}  // namespace

bool TryStrToFloat(const std::string& text, double& value) {
  std::string number;
  if (!c_number(text, number)) return false;
  const double result = c_strtod(number);
  // "1E400" ends here, with `value` untouched. A number too small for a double is accepted as zero
  // or nearly so.
  if (std::isinf(result)) return false;  // beyond the range of a double
  value = result;
  return true;
}

double StrToFloat(const std::string& text) {
  double value = 0;
  if (!TryStrToFloat(text, value)) {
    throw EConvertError("'" + text + "' is not a valid floating point value");
  }
  return value;
}

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";  // also -0
  char buffer[32];
  // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 gives "0.3". The longest
  // result fits the buffer, and no terminating zero is written, so the loop runs to result.ptr.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  // "1.5e+20" -> "1,5E20", "1e-05" -> "1E-5"
  std::string text;
  for (const char* p = buffer; p != result.ptr; ++p) {
    if (*p == '.') {
      text += DecimalSeparator;
    } else if (*p == 'e') {
      text += 'E';
      ++p;
      if (*p == '-') text += '-';
      // Steps over the sign, which to_chars always writes. The loop below then drops leading zeros
      // but keeps the last digit: "-05" becomes "-5".
      ++p;
      while (p + 1 != result.ptr && *p == '0') ++p;
      text.append(p, static_cast<const char*>(result.ptr));
      break;
    } else {
      text += *p;
    }
  }
  return text;
}

// Hexadecimal values take the 32 bits as they stand ($FFFFFFFF is -1), as the desktop's do.
bool TryStrToInt(const std::string& text, std::int32_t& value) {
  // Only leading spaces are skipped; read_digits must reach the end of the text, so "12 " is
  // refused here though TryStrToFloat takes it.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t magnitude = 0;
  if (i < text.size() && text[i] == '$') {
    if (!read_digits(text, i + 1, 16, 0xFFFFFFFFu, magnitude)) return false;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    if (!read_digits(text, i + 2, 16, 0xFFFFFFFFu, magnitude)) return false;
  } else {
    // The negative side reaches one further: "-2147483648" is valid, "2147483648" is not.
    const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    if (!read_digits(text, i, 10, limit, magnitude)) return false;
    // Negated in 64 bits, since 2147483648 does not fit a 32-bit signed integer.
    const auto signed_value = static_cast<std::int64_t>(magnitude);
    value = static_cast<std::int32_t>(negative ? -signed_value : signed_value);
    return true;
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  // Unsigned negation wraps instead of overflowing: "-$1" gives the bits FFFFFFFF, which is -1,
  // and "-$10" gives -16.
  value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

std::int32_t StrToInt(const std::string& text) {
  std::int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    throw EConvertError("'" + text + "' is not a valid integer value");
  }
  return value;
}

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace vcl
