// The Gerber and Excellon tokenizer: the tokens of whole lines, the number reader's value and
// stop position, and numbers far beyond the range of a double.
#include "jobs/gerber_tokens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "jobs/dxf_line_reader.h"

namespace {

using Tokens = std::vector<std::pair<std::string, double>>;

Tokens tokens_of(const std::string& line) {
  Tokens tokens;
  gerber::out_str(line, [&](std::string_view letters, double value) {
    tokens.emplace_back(std::string(letters), value);
  });
  return tokens;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(GerberTokenizer, TokensOfALine) {
  const struct {
    std::string line;
    Tokens tokens;
  } cases[] = {
      {"X012345Y067890D01*", {{"X", 12345}, {"Y", 67890}, {"D", 1}}},
      {"G54D10*", {{"G", 54}, {"D", 10}}},
      {"X100Y200D02", {{"X", 100}, {"Y", 200}, {"D", 2}}},  // the last number ends the line
      {"%LPD*%", {{"%LPD*%", 0}}},
      {"X-1500Y20D01*", {{"X-", 1500}, {"Y", 20}, {"D", 1}}},
      {"T1C0.800", {{"T", 1}, {"C", 0.8}}},
      {"X1.5Y2D01*", {{"X", 1.5}, {"Y", 2}, {"D", 1}}},
      {"X12**", {{"X", 12}, {"**", 0}}},
      {"", {}},
      {"5X1", {{"", 5}, {"X", 1}}},  // a line that starts with a digit
      {"7", {{"", 7}}},
      {"X", {{"X", 0}}},
      {"*", {{"*", 0}}},
      {"X5*", {{"X", 5}}},
      {"X5*%", {{"X", 5}, {"*%", 0}}},
      {"X1.2.3*", {{"X", 1.2}, {".", 3}}},  // a second point stops the number
      {"G04 page 12 of 3*", {{"G", 4}, {" page ", 12}, {" of ", 3}}},
      {"INCH,LZ", {{"INCH,LZ", 0}}},
      {"M48", {{"M", 48}}},
      // An exponent continues a number; "e" without its digits is still part of it.
      {"X1e3Y2*", {{"X", 1000}, {"Y", 2}}},
      {"X1E-2Y2*", {{"X", 0.01}, {"Y", 2}}},
      {"X1eY2*", {{"X", 1}, {"Y", 2}}},
      {"X1e+Y2*", {{"X", 1}, {"Y", 2}}},
      {"X1e", {{"X", 1}}},
      {"X1e+", {{"X", 1}}},
      // A sign or a blank after a number belongs to the next letters.
      {"X5-3", {{"X", 5}, {"-", 3}}},
      {"X5 3", {{"X", 5}, {" ", 3}}},
      {"X5\r", {{"X", 5}}},  // a lone CR is the last character: no token
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    EXPECT_EQ(tokens_of(c.line), c.tokens);
  }
}

TEST(GerberNumberReader, ValueAndStopPosition) {
  const struct {
    std::string s;
    std::size_t pos;
    double value;
    std::size_t len;
  } cases[] = {
      {"X12*", 2, 12, 3},                       // the "*" is the third character from pos
      {"G54D10", 5, 10, 6},                     // runs to the end: the length of the whole line
      {"123", 1, 123, 3},     {"1e", 1, 1, 2},  // every character can continue a number
      {"1e+", 1, 1, 3},       {"X1e", 2, 1, 3},
      {"1eX", 1, 1, 3},       {"1e+X", 1, 1, 4},
      {"1e5X", 1, 100000, 4}, {"1.5e-1X", 1, 0.15, 7},
      {"1.e2X", 1, 100, 5},   {"  -1.5X", 1, -1.5, 7},  // leading blanks and a sign
      {"+3*", 1, 3, 3},       {".5X", 1, 0.5, 3},
      {"5.X", 1, 5, 3},       {"-X", 1, 0, 2},
      {".X", 1, 0, 2},        {".E5", 1, 0, 2},  // an exponent needs a digit before it
      {"E5", 1, 0, 1},        {"- 5", 1, 0, 2},  // no blank after the sign
      {"--5", 1, 0, 2},       {"1 ", 1, 1, 2},
      {"1.5.3", 1, 1.5, 4},   {"X", 1, 0, 1},
      {"", 1, 0, 1},    // an empty text
      {"12", 3, 0, 1},  // beyond the end
      {"12", 9, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.s + "\" at " + std::to_string(c.pos));
    double value = -99;
    std::size_t len = 0;
    gerber::get_number(c.s, c.pos, value, len);
    EXPECT_DOUBLE_EQ(value, c.value);
    EXPECT_EQ(len, c.len);
  }
}

TEST(GerberNumberReader, DigitsAreConvertedExactly) {
  const struct {
    std::string s;
    double value;
  } cases[] = {
      {"0.1", 0.1},
      {"0.8", 0.8},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"9007199254740993", 9007199254740992.0},  // 2^53 + 1: ties to even
      {"2.2250738585072014e-308", 2.2250738585072014e-308},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    double value = 0;
    std::size_t len = 0;
    gerber::get_number(c.s, 1, value, len);
    EXPECT_EQ(value, c.value);
  }
}

// Numbers of every length around the exact range of a double (up to 15 significant digits and
// powers of ten up to 22, and beyond), against the C library's correctly rounded reading.
TEST(GerberNumberReader, EveryLengthAndScaleRoundsAsTheCLibraryDoes) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20'000; ++i) {
    std::string s(1 + random() % 20, '0');
    for (char& c : s) c = static_cast<char>('0' + random() % 10);
    if (random() % 2 == 0) s.insert(random() % (s.size() + 1), ".");
    if (random() % 3 == 0) s += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
    SCOPED_TRACE(s);
    double value = 0;
    std::size_t len = 0;
    gerber::get_number(s, 1, value, len);
    EXPECT_EQ(value, std::strtod(s.c_str(), nullptr));
  }
}

TEST(GerberNumberReader, NumbersBeyondTheRangeOfADouble) {
  const std::string many(10'000, '7');
  const std::string zeros(10'000, '0');
  const struct {
    std::string name;
    std::string s;
    double value;
  } cases[] = {
      {"10,000 digits", many, kInfinity},
      {"10,000 digits after the point", "0." + many, 0.7777777777777778},
      {"10,000 zeros after the point", "0." + zeros + "5", 0},
      {"10,000 zeros and an exponent", "1" + zeros + "e-10000", 1},
      {"just above the largest double", "1.8e308", kInfinity},
      {"just below the smallest double", "2e-324", 0},
      {"a 10,000-digit exponent", "1e" + many, kInfinity},
      {"a 10,000-digit negative exponent", "1e-" + many, 0},
      {"zero with a huge exponent", "0e" + many, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double value = 0;
    std::size_t len = 0;
    gerber::get_number(c.s + "*", 1, value, len);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(len, c.s.size() + 1);
  }
}

TEST(GerberTokenizer, HugeNumbersInALine) {
  const std::string digits(10'000, '9');
  EXPECT_EQ(tokens_of("X" + digits + "Y2D01*"), (Tokens{{"X", kInfinity}, {"Y", 2}, {"D", 1}}));
  EXPECT_EQ(tokens_of("X0." + digits + "Y2*"), (Tokens{{"X", 1}, {"Y", 2}}));
}

// Lines of a million characters cut in one pass: a quadratic tokenizer would take hours here.
TEST(GerberTokenizer, LongLinesOfManyTokens) {
  std::string line;
  for (int i = 0; i < 100'000; ++i) line += "X1Y2.5";
  line += '*';
  std::size_t count = 0;
  double sum = 0;
  gerber::out_str(line, [&](std::string_view letters, double value) {
    ++count;
    sum += value;
    EXPECT_EQ(letters.size(), 1u);
  });
  EXPECT_EQ(count, 200'000u);
  EXPECT_EQ(sum, 350'000);

  const std::string letters_only(1'000'000, 'X');
  EXPECT_EQ(tokens_of(letters_only), (Tokens{{letters_only, 0}}));
}

// Every line of the corpus files cuts into tokens that follow one another through the line; the
// counted words are those of the corpus notes.
TEST(GerberTokenizerCorpus, TokensOfRealFiles) {
  const std::filesystem::path folder(ZEL_CORPUS_DIR);
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder;
  const struct {
    std::string file;
    char letter;
    double value;  // -1: any value
    int count;
  } cases[] = {
      {"gerber/eagle9_x2_copper_top.gbr", 'D', 3, 18},
      {"gerber/eagle9_x2_copper_top.gbr", 'D', 2, 21},
      {"gerber/kicad4_chibi_fpaste.gbr", 'D', 3, 209},
      {"gerber/mentor_lasmo_smtop.gbr", 'D', 3, 455},
      {"excellon/altium_usbvil_inch_lz.drl", 'Y', -1, 31},
      {"excellon/altium_limesdr_metric_lz.drl", 'Y', -1, 3087},
      {"excellon/protel_sesgif_inch_lz.drl", 'Y', -1, 381},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(folder / c.file, std::ios::binary);
    dxf::LineReader lines(in, c.file);
    int count = 0;
    while (const auto line = lines.next()) {
      const char* next_letters = line->data();
      gerber::out_str(*line, [&](std::string_view letters, double value) {
        EXPECT_GE(letters.data(), next_letters);
        EXPECT_EQ(letters.find_first_of("0123456789"), std::string_view::npos);
        EXPECT_GE(value, 0);
        next_letters = letters.data() + letters.size() + 1;
        if (!letters.empty() && letters[0] == c.letter && (c.value < 0 || value == c.value)) {
          ++count;
        }
      });
    }
    EXPECT_EQ(count, c.count);
  }
}

}  // namespace
