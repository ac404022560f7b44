// Number texts: the accepted forms, the refused ones and their error texts.
#include "vcl/sysutils.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "vcl/system.h"

namespace {

struct FloatCase {
  const char* text;
  double value;
};

// The comma is the decimal separator, and digits may be missing on either side of it, even on
// both: "," reads as 0. A value too small for a double, 1e-400, becomes 0, whereas the overflowing
// 1e400 is refused in the next test.
TEST(VclStrToFloat, AcceptsTheGeneralForm) {
  const FloatCase cases[] = {
      {"12,5", 12.5}, {"  7  ", 7},  {"-3", -3},        {"+3", 3},
      {",5", 0.5},    {"5,", 5},     {",", 0},          {"1,5E+02", 150},
      {"1e-5", 1e-5}, {"1E3", 1000}, {"0,00005", 5e-5}, {" -1,25e2 ", -125},
      {"007", 7},     {"1e-400", 0},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(vcl::StrToFloat(c.text), c.value);
  }
}

TEST(VclStrToFloat, RefusesEverythingElse) {
  const char* cases[] = {"",   " ",   "12.5", "1,2,3", "7 abc", "\t7", "7\t", "1 000",  "E5",
                         "1E", "1E+", "--1",  "+-1",   "1e400", ",,",  "- 1", "1,5 E2", "0x10"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The 42 is a marker: a failed conversion must leave the caller's variable untouched.
    double value = 42;
    EXPECT_FALSE(vcl::TryStrToFloat(text, value));
    EXPECT_EQ(value, 42);
  }
}

TEST(VclStrToFloat, ErrorNamesTheText) {
  try {
    vcl::StrToFloat("12.5");
    FAIL() << "no error";
  } catch (const vcl::EConvertError& error) {
    EXPECT_STREQ(error.what(), "'12.5' is not a valid floating point value");
  }
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0,3. The exponent form
// starts when the whole part needs a sixteenth digit (1e15) and, for small values, is in use at
// 1e-5 but not yet at 0.0001.
TEST(VclFloatToStr, GeneralFormWithFifteenDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {400, "400"},
      {0.05, "0,05"},
      {133.33333, "133,33333"},
      {1.286, "1,286"},
      {-2.5, "-2,5"},
      {0.1 + 0.2, "0,3"},
      {1.0 / 3, "0,333333333333333"},
      {0.0001, "0,0001"},
      {1e-5, "1E-5"},
      {-1.5e-7, "-1,5E-7"},
      {1.5e20, "1,5E20"},
      {1e15, "1E15"},
      {123456789012345.0, "123456789012345"},
      {0.0, "0"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vcl::FloatToStr(c.value), c.text);
  }
}

TEST(VclFloatToStr, ReadsBackThroughStrToFloat) {
  for (double value : {0.05, 1e-5, 1.5e20, -133.33333, 400.0}) {
    // Exact equality holds because these values have no more than fifteen significant digits.
    EXPECT_EQ(vcl::StrToFloat(vcl::FloatToStr(value)), value);
  }
}

TEST(VclStrToInt, AcceptsDecimalAndHex) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"42", 42},
      {"  42", 42},
      {"-42", -42},
      {"+7", 7},
      {"$FF", 255},
      {"$ff", 255},
      {"0x1f", 31},
      {"0X10", 16},
      {"-$10", -16},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"$FFFFFFFF", -1},  // the 32 bits as they stand
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vcl::StrToInt(c.text), c.value);
  }
}

// Blanks are accepted in front but not behind, unlike in StrToFloat. "$1FFFFFFFF" needs 33 bits,
// one more than the result holds.
TEST(VclStrToInt, RefusesOtherTextsAndOutOfRange) {
  const char* cases[] = {"",  "42 ", "4 2",        "2147483648", "-2147483649", "$",   "0x",
                         "-", "12a", "$1FFFFFFFF", "1,0",        "\t1",         "1e3", "++1"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::int32_t value = 42;
    EXPECT_FALSE(vcl::TryStrToInt(text, value));
    EXPECT_EQ(value, 42);
  }
}

TEST(VclStrToInt, ErrorNamesTheText) {
  try {
    vcl::StrToInt("12a");
    FAIL() << "no error";
  } catch (const vcl::EConvertError& error) {
    EXPECT_STREQ(error.what(), "'12a' is not a valid integer value");
  }
}

TEST(VclIntToStr, WritesSixtyFourBits) {
  // This value lies outside the 32-bit range, so a narrower parameter would change it.
  EXPECT_EQ(vcl::IntToStr(-9000000000), "-9000000000");
  EXPECT_EQ(vcl::IntToStr(0), "0");
}

}  // namespace
