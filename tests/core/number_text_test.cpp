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
