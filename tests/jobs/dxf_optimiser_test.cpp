// The line optimiser on whole DXF texts: which lines change and how, the output name, and the
// errors that give no output.
#include "jobs/dxf_optimiser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "failing_streambuf.h"
#include "vcl/system.h"

namespace {

using Lines = std::vector<std::string>;

// Every line gets the end, the last one too, so a joined text always closes its last line.
std::string joined(const Lines& lines, const char* line_end) {
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

std::string optimised(const std::string& text) {
  std::istringstream input(text);
  return dxf::optimise_dxf(input, "drawing.dxf");
}

// A LINE entity as drawing programs write it, with a layer and Z groups.
Lines line_entity(const std::string& x1, const std::string& y1, const std::string& x2,
                  const std::string& y2) {
  // The layer group stands between the name and " 10" for a reason: the line right after the name
  // is not read as a code, so a " 10" there would be passed over.
  return {"  0", "LINE", "  8", "0", " 10", x1, " 20", y1,
          " 30", "0.0",  " 11", x2,  " 21", y2, " 31", "0.0"};
}

// Lets a table row be put together from entities. The left operand is taken by value, so a chain
// of + extends a temporary and leaves named lists such as kEnd unchanged.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Its first line also serves as the end marker of a LINE entity written just before it.
const Lines kEnd = {"  0", "ENDSEC", "  0", "EOF"};

// The two lists hold lines without ends, so a row shows only what happens to the text of the
// lines; the test adds the different line ends.
struct Case {
  const char* name;
  Lines input;     // read with LF line ends
  Lines expected;  // written with CR LF line ends
};

// The tour starts at (0, 0), takes the line with the nearest end, turned if that is its second
// end, and goes on from its other end. Only coordinate values move; layers, codes and other
// entities stay in place. The last remaining line is not scanned again: after (1,0)-(2,0) the line
// (-2,0)-(2.5,0) stays unturned, although 2.5 is nearer to 2, because from (0, 0) its end at -2
// was nearer. In the row without group 11, the second line takes 20 from the entity before, and so
// runs from (0,0) to (20,1).
const Case kCases[] = {
    {"FileWithoutLineEntitiesIsCopiedLineForLine",
     {"  0", "SECTION", "  2", "ENTITIES", "  0", "CIRCLE", " 10", "1.50", " 20", "2", " 40", "3",
      "  0", "line", "LINE ", "  0", "EOF"},
     {"  0", "SECTION", "  2", "ENTITIES", "  0", "CIRCLE", " 10", "1.50", " 20", "2", " 40", "3",
      "  0", "line", "LINE ", "  0", "EOF"}},
    {"NearerLineComesFirst", line_entity("10", "0", "20", "0") + line_entity("0", "0", "5", "0"),
     line_entity("0", "0", "5", "0") + line_entity("10", "0", "20", "0")},
    {"LineWithTheNearerEndIsReversed",
     line_entity("10", "0", "1", "0") + line_entity("20", "0", "30", "0") + kEnd,
     line_entity("1", "0", "10", "0") + line_entity("20", "0", "30", "0") + kEnd},
    {"LastLineKeepsTheOrientationOfTheScanBefore",
     line_entity("1", "0", "2", "0") + line_entity("-2", "0", "2.5", "0"),
     line_entity("1", "0", "2", "0") + line_entity("-2", "0", "2.5", "0")},
    {"EndsEquallyFarLeaveTheLineUnreversed",
     line_entity("3", "0", "-3", "0") + line_entity("10", "0", "20", "0"),
     line_entity("3", "0", "-3", "0") + line_entity("10", "0", "20", "0")},
    // (3,3)-(7,3) is reversed by the scan from (0,0) and left so from (5,0), where its ends
    // lie equally far.
    {"TieKeepsTheReversalOfAnEarlierScan",
     line_entity("100", "100", "101", "101") + line_entity("7", "3", "3", "3") +
         line_entity("1", "0", "5", "0"),
     line_entity("1", "0", "5", "0") + line_entity("3", "3", "7", "3") +
         line_entity("100", "100", "101", "101")},
    {"EqualDistancesGoToTheLowerPlace",
     line_entity("0", "5", "0", "6") + line_entity("5", "0", "6", "0") +
         line_entity("3", "4", "9", "9"),
     line_entity("0", "5", "0", "6") + line_entity("3", "4", "9", "9") +
         line_entity("5", "0", "6", "0")},
    {"ValuesAreWrittenInShortestDotForm",
     {"  0", "LINE", "  8", "0", " 10", "1.50", " 20", "1,5", " 11", "-12.5000", " 21", "1.0E-5",
      "  0", "EOF"},
     {"  0", "LINE", "  8", "0", " 10", "1.5", " 20", "1.5", " 11", "-12.5", " 21", "0", "  0",
      "EOF"}},
    {"EntityEndingRightAfterGroup21",
     {"  0",  "LINE", "  8", "0",   " 10", "10",  " 20", "0",   " 11", "20",  " 21", "0",   "  0",
      "LINE", "  8",  "0",   " 10", "0",   " 20", "0",   " 11", "5",   " 21", "0",   "  0", "EOF"},
     {"  0",  "LINE", "  8", "0",   " 10", "0",   " 20", "0",   " 11", "5",   " 21", "0",   "  0",
      "LINE", "  8",  "0",   " 10", "10",  " 20", "0",   " 11", "20",  " 21", "0",   "  0", "EOF"}},
    {"CodesKeepTheirOrder",
     Lines{"  0", "LINE", "  8", "0", " 11", "20", " 21", "0", " 10", "10", " 20", "0"} +
         line_entity("0", "0", "5", "0"),
     Lines{"  0", "LINE", "  8", "0", " 11", "5", " 21", "0", " 10", "0", " 20", "0"} +
         line_entity("10", "0", "20", "0")},
    {"MissingGroupTakesTheSlotOfTheEntityBefore",
     {"  0", "LINE", "  8", "0", " 10", "10", " 20", "0", " 11", "20", " 21", "0",
      "  0", "LINE", "  8", "0", " 10", "0",  " 20", "0", " 21", "1",  "  0", "EOF"},
     {"  0", "LINE", "  8", "0", " 10", "0",  " 20", "0", " 11", "20", " 21", "1",
      "  0", "LINE", "  8", "0", " 10", "10", " 20", "0", " 21", "0",  "  0", "EOF"}},
    {"OnlyThreeCharacterCodesAreRead",
     {"  0", "LINE", "  8",  "0", " 10", "1", " 20",  "2", " 11", "3",
      " 21", "4",    "  10", "9", "10",  "9", " 10 ", "9", "  0", "EOF"},
     {"  0", "LINE", "  8",  "0", " 10", "1", " 20",  "2", " 11", "3",
      " 21", "4",    "  10", "9", "10",  "9", " 10 ", "9", "  0", "EOF"}},
    {"CodeRightAfterTheNameIsNotRead",
     line_entity("0", "0", "5", "0") +
         Lines{"  0", "LINE", " 10", "99", " 20", "0", " 11", "20", " 21", "0", "  0", "EOF"},
     line_entity("0", "0", "5", "0") +
         Lines{"  0", "LINE", " 10", "99", " 20", "0", " 11", "20", " 21", "0", "  0", "EOF"}},
    // The layer's name " 10" is read as the code of group 10.
    {"ValueLinesAreExaminedAsCodes",
     Lines{"  0", "LINE", "  8", " 10", "10", " 20", "0", " 11", "20", " 21", "0"} +
         line_entity("0", "0", "5", "0"),
     Lines{"  0", "LINE", "  8", " 10", "0", " 20", "0", " 11", "5", " 21", "0"} +
         line_entity("10", "0", "20", "0")},
    {"ValueReadingLikeTheEndMarkerEndsTheEntityAndStays",
     Lines{"  0", "LINE", "  8", "0", " 10", "1", " 20", "2", " 11", "3", " 21", "  0"} +
         line_entity("7", "8", "9", "9"),
     Lines{"  0", "LINE", "  8", "0", " 10", "1", " 20", "2", " 11", "3", " 21", "0", "  0"} +
         line_entity("7", "8", "9", "9")},
    // A layer named LINE.
    {"LineInsideAnEntityStartsNoEntity",
     Lines{"  0", "LINE", "  8", "LINE", " 10", "10", " 20", "0", " 11", "20", " 21", "0"} +
         Lines{"  0", "LINE", "  8", "LINE", " 10", "0", " 20", "0", " 11", "5", " 21", "0"},
     Lines{"  0", "LINE", "  8", "LINE", " 10", "0", " 20", "0", " 11", "5", " 21", "0"} +
         Lines{"  0", "LINE", "  8", "LINE", " 10", "10", " 20", "0", " 11", "20", " 21", "0"}},
    {"EntityWithoutEndMarkerRunsToTheFileEnd",
     {"  0", "LINE", "  8", "0", " 10", "4", " 20", "0", " 11", "3", " 21", "0", "LINE", " 10",
      "9"},
     {"  0", "LINE", "  8", "0", " 10", "9", " 20", "0", " 11", "3", " 21", "0", "LINE", " 10",
      "9"}},
    {"CodeAsTheLastLineHasNoValue",
     {"  0",  "LINE", "  8", "0",   " 10", "0",   " 20", "0",   " 11", "5",   " 21", "0",  "  0",
      "LINE", "  8",  "0",   " 10", "4",   " 20", "0",   " 11", "3",   " 21", "0",   " 10"},
     {"  0",  "LINE", "  8", "0",   " 10", "0",   " 20", "0",   " 11", "5",   " 21", "0",  "  0",
      "LINE", "  8",  "0",   " 10", "3",   " 20", "0",   " 11", "4",   " 21", "0",   " 10"}},
    {"LargeAndFractionalValues",
     {"  0", "LINE", "  8", "0", " 10", "123456.78915", " 20", "-0.00004", " 11", "1e3", " 21",
      "+7.25", "  0", "EOF"},
     {"  0", "LINE", "  8", "0", " 10", "123456.7892", " 20", "0", " 11", "1000", " 21", "7.25",
      "  0", "EOF"}},
};

class DxfOptimiserText : public testing::TestWithParam<Case> {};

// The input goes in with LF and must come out with CR LF, so each row also checks that the
// output's line ends do not follow the input's.
TEST_P(DxfOptimiserText, WritesTheExpectedLines) {
  const Case& c = GetParam();
  EXPECT_EQ(optimised(joined(c.input, "\n")), joined(c.expected, "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DxfOptimiserText, testing::ValuesIn(kCases),
                         test_support::CaseName());

// The expected text comes from the optimiser itself: this test compares the three input forms with
// each other, while the table above checks the content.
TEST(DxfOptimiserLineEnds, CrLfAndLfInputGiveTheSameOutput) {
  const Lines input = line_entity("10", "0", "20", "0") + line_entity("0", "0", "5", "0") + kEnd;
  const std::string expected = optimised(joined(input, "\n"));
  EXPECT_EQ(optimised(joined(input, "\r\n")), expected);
  std::string last_line_unended = joined(input, "\r\n");
  // Cuts the final CR LF, two characters, so that "EOF" ends with the input. The output must still
  // close that line.
  last_line_unended.erase(last_line_unended.size() - 2);
  EXPECT_EQ(optimised(last_line_unended), expected);
  EXPECT_EQ(optimised(""), "");
}

TEST(DxfOptimiserLineEnds, LoneCarriageReturnStaysInItsLine) {
  // The CR after "EOF" has no LF behind it, so it belongs to the line, and the written CR LF
  // follows it: "EOF\r\r\n". The CR between A and B stays in the same way.
  EXPECT_EQ(optimised("  0\nA\rB\r\n  0\nEOF\r"), "  0\r\nA\rB\r\n  0\r\nEOF\r\r\n");
}

struct Failure {
  const char* name;
  std::string text;
  const char* message;
};

class DxfOptimiserConversion : public testing::TestWithParam<Failure> {};

// Catches the error itself because the message matters as well as the type. FAIL() is reached only
// when no error was raised, and an error of another type leaves the test body and fails it too.
TEST_P(DxfOptimiserConversion, RaisesTheConversionError) {
  try {
    optimised(GetParam().text);
    FAIL() << "no error";
  } catch (const vcl::EConvertError& error) {
    EXPECT_EQ(error.Message(), GetParam().message);
  }
}

// A missing group 11 is an error only in the first LINE: there is no earlier entity to fill its
// slot, so the empty text is converted. In the last row "0" is no end marker and "10" no code, so
// the entity runs to the end of the file with all its slots empty. The quoted text in the message
// is the slot as read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DxfOptimiserConversion,
    testing::Values(
        Failure{
            "FirstLineWithoutGroup11",
            joined({"  0", "LINE", "  8", "0", " 10", "1", " 20", "2", " 21", "4", "  0", "EOF"},
                   "\n"),
            "'' is not a valid floating point value"},
        Failure{"ValueThatIsNoNumber",
                joined(line_entity("0", "0", "1", "1") + line_entity("1", "x2", "3", "4"), "\n"),
                "'x2' is not a valid floating point value"},
        Failure{"CodesWithoutLeadingSpace",
                joined({"0", "LINE", "10", "1", "20", "2", "11", "3", "21", "4", "0", "EOF"}, "\n"),
                "'' is not a valid floating point value"}),
    test_support::CaseName());

TEST(DxfOptimiserStream, FailingStreamRaisesTheInputError) {
  // This stream gives one whole entity before it fails. The call must throw all the same and not
  // return the part that was read.
  FailingStreambuf buffer(joined(line_entity("0", "0", "1", "1"), "\n"));
  std::istream input(&buffer);
  EXPECT_THROW(dxf::optimise_dxf(input, "drawing.dxf"), vcl::EInOutError);

  std::istringstream closed("  0\nEOF\n");
  // Puts a readable stream into the state of a file that did not open; its text must not be looked
  // at.
  closed.setstate(std::ios::failbit);
  EXPECT_THROW(dxf::optimise_dxf(closed, "drawing.dxf"), vcl::EInOutError);
}

TEST(DxfOptimiserNames, OutputNameReplacesTheLastFourCharacters) {
  // Counts characters, not bytes, and does not look for a dot: "drawing_1" loses "ng_1", and
  // "чертёж" keeps its first two letters. Names shorter than four characters are kept whole, so
  // "ёж" stays although it takes four bytes in UTF-8, while "abcd" has exactly four and leaves
  // nothing. The added ending is lower case whatever the input had, and a name that already ends
  // in + gets another.
  const std::pair<std::string, std::string> names[] = {
      {"part.dxf", "part+.dxf"},
      {"/home/cnc/part+.dxf", "/home/cnc/part++.dxf"},
      {"part.DXF", "part+.dxf"},
      {"drawing_1", "drawi+.dxf"},
      {"деталь.dxf", "деталь+.dxf"},
      {"чертёж", "че+.dxf"},
      {"abcd", "+.dxf"},
      {"abc", "abc+.dxf"},
      {"ёж", "ёж+.dxf"},
      {"", "+.dxf"},
  };
  for (const auto& [input, output] : names) {
    EXPECT_EQ(dxf::optimised_file_name(input), output) << input;
  }
}

// Every comma is replaced, wherever it stands and whether or not the text is a number; other
// characters, dots included, are left alone.
TEST(DxfOptimiserNames, CommaToDotReplacesEveryComma) {
  EXPECT_EQ(dxf::comma_to_dot("1,5"), "1.5");
  EXPECT_EQ(dxf::comma_to_dot(",a,,b."), ".a..b.");
  EXPECT_EQ(dxf::comma_to_dot(""), "");
}

}  // namespace
