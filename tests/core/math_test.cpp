// Rounding ties to even, at a whole number and at a decimal digit.
#include "vcl/math.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A tie goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, while 3.5 gives 4.
// Values just off the half, such as 2.5001, round normally.
TEST(VclRound, TiesGoToEven) {
  const struct {
    long double value;
    std::int64_t rounded;
  } cases[] = {
      {0.5L, 0},   {1.5L, 2},   {2.5L, 2},    {3.5L, 4},    {-0.5L, 0},
      {-1.5L, -2}, {-2.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {1e10L + 0.5L, 10000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(vcl::Round(c.value), c.rounded);
  }
}

// The digit is a power of ten: -3 keeps thousandths, 1 rounds to tens. 25 at 1 is 2.5 tens, a tie
// that goes to 2 tens, so 20; 150 at 2 is 1.5 hundreds and gives 200.
TEST(VclRoundTo, RoundsAtTheGivenDigit) {
  const struct {
    double value;
    int digit;
    double rounded;
  } cases[] = {
      {1.2857, -3, 1.286},
      {1.23456, -4, 1.2346},
      {1234.5678, -2, 1234.57},
      {2.5, 0, 2},
      {3.5, 0, 4},
      {25, 1, 20},
      {35, 1, 40},
      {-25, 1, -20},
      {150, 2, 200},
      {250, 2, 200},
      {-1.23456, -4, -1.2346},
      // Beyond the 64-bit range of ten-thousandths: whole already, and kept.
      {1e30, -4, 1e30},
      {-3e18, -4, -3e18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " at " << c.digit);
    EXPECT_DOUBLE_EQ(vcl::RoundTo(c.value, c.digit), c.rounded);
  }
}

TEST(VclRoundTo, KeepsInfinity) {
  EXPECT_EQ(vcl::RoundTo(std::numeric_limits<double>::infinity(), -4),
            std::numeric_limits<double>::infinity());
}

}  // namespace
