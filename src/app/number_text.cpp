#include "app/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "vcl/math.h"
#include "vcl/system.h"
#include "vcl/sysutils.h"

namespace {

constexpr long double kScale = 10000.0L;  // ten-thousandths per unit

[[noreturn]] void conversion_error(const std::string& text) {
  throw vcl::EConvertError("'" + text + "' is not a valid floating point value");
}

// The count of ten-thousandths of a fixed-point text, rounded exactly from its decimal digits.
std::int64_t fixed_point_count(const std::string& text) {
  double parsed = 0;
  if (!vcl::TryStrToFloat(text, parsed)) conversion_error(text);  // the accepted form

  // text = sign digits (with one separator) [E exponent]; value = digits * 10^exponent
  bool negative = false;
  std::string digits;
  int exponent = 0;
  std::size_t i = 0;
  while (text[i] == ' ') ++i;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E' && text[i] != ' '; ++i) {
    if (text[i] == vcl::DecimalSeparator) continue;
    digits += text[i];
    if (text.find(vcl::DecimalSeparator) < i) --exponent;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    long written = std::strtol(text.c_str() + i + 1, nullptr, 10);
    if (written > 1000 || written < -1000) {
      if (written < 0) return 0;
      conversion_error(text);
    }
    exponent += static_cast<int>(written);
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0;  // zero, whatever its exponent
  exponent += 4;                 // ten-thousandths

  // Split into the whole count and the dropped digits.
  std::string whole = digits;
  std::string dropped;
  if (exponent >= 0) {
    whole.append(static_cast<std::size_t>(exponent), '0');
  } else {
    std::size_t cut = static_cast<std::size_t>(-exponent);
    if (cut >= whole.size()) {
      dropped = std::string(cut - whole.size(), '0') + whole;
      whole.clear();
    } else {
      dropped = whole.substr(whole.size() - cut);
      whole.erase(whole.size() - cut);
    }
  }
  if (whole.size() > 19) conversion_error(text);
  std::uint64_t count = whole.empty() ? 0 : std::stoull(whole);
  if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    conversion_error(text);
  }
  // Ties to even: above one half rounds up, exactly one half rounds to the even count.
  if (!dropped.empty() && dropped[0] >= '5') {
    bool above_half = dropped[0] > '5' || dropped.find_first_not_of('0', 1) != std::string::npos;
    if (above_half || count % 2 == 1) ++count;
  }
  if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    conversion_error(text);
  }
  auto signed_count = static_cast<std::int64_t>(count);
  return negative ? -signed_count : signed_count;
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
