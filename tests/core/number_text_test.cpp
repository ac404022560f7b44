#include "app/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vcl/system.h"

namespace {

struct Conversion {
  const char* text;
  double fixed_point;  // NAN: the conversion error
  double dot_tolerant;
};

constexpr double kError = std::numeric_limits<double>::quiet_NaN();

const Conversion kConversions[] = {
    {"12,5", 12.5, 12.5},
    {"12.5", kError, 12.5},
    {"  7  ", 7, 7},
    {"7 abc", kError, kError},
    {"", kError, kError},
    {"   ", kError, kError},
    {"0,00005", 0, 0},  // ties to even at the fourth decimal
    {"0,00015", 0.0002, 0.0002},
    {"0,00025", 0.0002, 0.0002},
    {"1,23456", 1.2346, 1.2346},
    {"-1,23456", -1.2346, -1.2346},
    {"+3", 3, 3},
    {",5", 0.5, 0.5},
    {"5,", 5, 5},
    {"1,5E+02", 150, 150},
    {"1.5E+02", kError, 150},
    {"1.0E-5", kError, 0},
    {"2e3", 2000, 2000},
    {"1..2", kError, kError},  // two separators after the replacement
    {"1.2,3", kError, kError},
    {"1\t", kError, kError},  // only the space counts as a blank
    {"1 000", kError, kError},
    {"E5", kError, kError},
    {"1e999", kError, kError},  // outside the fixed-point range
    {"0E16", 0, 0},
    {"-0,0e30", 0, 0},
    {"922337203685477,5807", 922337203685477.5807, 922337203685477.5807},
    {"922337203685478", kError, kError},
};

// The conversion error names the text it was given (the dot-tolerant one after replacing).
double convert(double (*conversion)(const std::string&), const std::string& text,
               const std::string& named) {
  try {
    return conversion(text);
  } catch (const vcl::EConvertError& error) {
    EXPECT_EQ(std::string(error.what()), "'" + named + "' is not a valid floating point value");
    return kError;
  }
}

TEST(NumberText, ConversionsFollowTheFixedPointRules) {
  for (const Conversion& c : kConversions) {
    SCOPED_TRACE(c.text);
    double fixed = convert(fixed_point_value, c.text, c.text);
    double tolerant = convert(dot_tolerant_value, c.text, dot_to_comma(c.text));
    if (std::isnan(c.fixed_point)) {
      EXPECT_TRUE(std::isnan(fixed)) << fixed;
    } else {
      EXPECT_EQ(fixed, c.fixed_point);
    }
    if (std::isnan(c.dot_tolerant)) {
      EXPECT_TRUE(std::isnan(tolerant)) << tolerant;
    } else {
      EXPECT_EQ(tolerant, c.dot_tolerant);
    }
  }
}

// The range is judged from the number's value: neither a long exponent nor a long run of digits
// is an error by itself, and neither overflows on the way.
TEST(NumberText, RangeIsJudgedFromTheValue) {
  const std::string zeros(100'000, '0');
  const struct {
    std::string text;
    double value;  // NAN: the conversion error
  } cases[] = {
      {"0E1001", 0},
      {"0E2000", 0},
      {"0,0E5000", 0},
      {"1" + std::string(1010, '0') + "E-1001", 1e9},
      {"0," + std::string(1004, '0') + "1E1009", 10000},
      {"0E99999999999999999999", 0},
      {"1E-99999999999999999999", 0},
      {"1E99999999999999999999", kError},
      {"1E+2147483648", kError},
      {"5E-2147483653", 0},
      {zeros + "1", 1},
      {"1" + zeros, kError},
      {"1" + zeros + "E-100000", 1},
      {"0," + zeros + "1", 0},
      {"0," + zeros + "1E100001", 1},
      {"0,00005" + zeros + "1", 0.0001},  // above the half, however far down
      {"0,00015" + zeros, 0.0002},        // exactly the half: ties to even
      {"1E14", 1e14},
      {"1E15", kError},
      {"922337203685477,58075", kError},  // rounds to one beyond the largest count
      {"-922337203685477,5808", -922337203685477.5808},
      {"-922337203685477,5809", kError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const double value = convert(fixed_point_value, c.text, c.text);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(value)) << value;
    } else {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(NumberText, DotToCommaReplacesEveryPointAndNothingElse) {
  EXPECT_EQ(dot_to_comma("1.2.3"), "1,2,3");
  EXPECT_EQ(dot_to_comma("a,b. c"), "a,b, c");
  EXPECT_EQ(dot_to_comma(""), "");
}

TEST(NumberText, FixedPointTextRoundsToFourDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {400, "400"},   {133.33333, "133,3333"}, {1.286, "1,286"},          {0, "0"},
      {-0.5, "-0,5"}, {-0.00001, "0"},         {14.286, "14,286"},        {100, "100"},
      {0.05, "0,05"}, {-1.23456, "-1,2346"},   {1e14, "100000000000000"}, {1e15, "1E15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed_point_text(c.value), c.text) << c.value;
  }
}

}  // namespace
