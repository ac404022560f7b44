// The optimiser's order against the literal scan: bit for bit the same places and orientations,
// on random drawings and on the degenerate ones where ties decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "jobs/dxf_line_entities.h"
#include "jobs/dxf_line_order.h"
#include "jobs/dxf_optimiser.h"
#include "optimiser_reference.h"

namespace {

using dxf::LineSegment;
using Segments = std::vector<LineSegment>;
using Random = std::mt19937_64;

// Seventeen significant digits tell any two different doubles apart, and a negative zero prints as
// -0, so a failure message shows even a difference of one bit.
std::string segment_text(const LineSegment& s) {
  std::ostringstream text;
  text.precision(17);
  text << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
  return text.str();
}

// Orders `input` both ways and compares every place bit for bit.
void expect_same_order(const Segments& input) {
  // Both orderings work in place, so each gets its own copy and `input` stays as it was for the
  // size in the message.
  Segments fast = input;
  Segments reference = input;
  dxf::order_segments(fast);
  order_segments_reference(reference);
  // The place may lie behind the end of the shorter list when the counts differ. The message then
  // reads with at(), which throws instead of reading past the end. The failed assertion leaves
  // only this function; the caller has to test for it.
  const std::optional<std::size_t> place = first_difference(fast, reference);
  ASSERT_FALSE(place) << "place " << *place << " of " << input.size() << ": "
                      << segment_text(fast.at(*place)) << ", the literal scan gives "
                      << segment_text(reference.at(*place));
}

// Checks the comparison that the other tests rest on. 0.0 and -0.0 are equal under ==, so telling
// them apart needs a comparison of the bits. A list with one segment less differs at place 1, the
// first place it lacks.
TEST(DxfOptimiserOrderCheck, TellsOrdersApartByOneBit) {
  const Segments a = {{1, 2, 3, 4}, {0.0, 0, 5, 5}};
  EXPECT_FALSE(first_difference(a, a));
  EXPECT_EQ(first_difference(a, {{1, 2, 3, 4}, {-0.0, 0, 5, 5}}), 1u);
  EXPECT_EQ(first_difference(a, {{1, 2, 3, 4}}), 1u);
}

// A value of the DXF conversion: a whole number of ten-thousandths.
double fixed_point(Random& random, std::int64_t low, std::int64_t high) {
  // Both bounds are included: -500 to 500 draws a count from -5000000 to 5000000, and a count of
  // 12345 becomes 1.2345. Dividing a whole number by 10000.0 rounds once, to the double nearest to
  // that decimal.
  std::uniform_int_distribution<std::int64_t> count(low * 10000, high * 10000);
  return static_cast<double>(count(random)) / 10000.0;
}

// Both bounds can be drawn. Small whole numbers are exact as doubles, so coordinates made from
// them can tie exactly.
double whole(Random& random, int low, int high) {
  return static_cast<double>(std::uniform_int_distribution<int>(low, high)(random));
}

// Shuffles the segments and reverses about half of them.
Segments scrambled(Segments segments, Random& random) {
  // The reversals below come from the same generator, so one seed settles the places as well as
  // the orientations.
  std::shuffle(segments.begin(), segments.end(), random);
  for (LineSegment& s : segments) {
    if (random() % 2 == 0) dxf::reverse(s);
  }
  return segments;
}

using Family = std::function<Segments(Random& random, std::size_t count)>;

// The values in the braces are evaluated from left to right, so the draws go to x1, y1, x2, y2 in
// that order. The segments are long and unrelated, and exact ties are rare.
Segments random_fixed_point(Random& random, std::size_t count) {
  Segments s(count);
  for (LineSegment& line : s) {
    line = {fixed_point(random, -500, 500), fixed_point(random, -500, 500),
            fixed_point(random, -500, 500), fixed_point(random, -500, 500)};
  }
  return s;
}

// The start lies in a 300 by 300 square and the end at most 5 away on each axis, so a segment is
// short against the drawing. The sum is rounded once more, so an end need not be the double
// nearest to a four-decimal number.
Segments random_short_fixed_point(Random& random, std::size_t count) {
  Segments s(count);
  for (LineSegment& line : s) {
    const double x = fixed_point(random, 0, 300);
    const double y = fixed_point(random, 0, 300);
    line = {x, y, x + fixed_point(random, -5, 5), y + fixed_point(random, -5, 5)};
  }
  return s;
}

// Draws from -1000 up to but not including 1000 with no decimal grid, so nearly every distance is
// rounded and almost none tie.
Segments random_doubles(Random& random, std::size_t count) {
  std::uniform_real_distribution<double> value(-1000, 1000);
  Segments s(count);
  for (LineSegment& line : s) line = {value(random), value(random), value(random), value(random)};
  return s;
}

// Both ends on a 5 x 5 lattice: shared ends, duplicates, zero lengths and ties everywhere.
Segments small_lattice(Random& random, std::size_t count) {
  // 25 points allow 25 * 25 = 625 different segments, so a drawing of 2000 holds at least 1375
  // repeats.
  Segments s(count);
  for (LineSegment& line : s) {
    line = {whole(random, 0, 4), whole(random, 0, 4), whole(random, 0, 4), whole(random, 0, 4)};
  }
  return s;
}

// Polylines: every segment starts where the one before it ended.
Segments chains(Random& random, std::size_t count) {
  Segments s;
  double x = 0;
  double y = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // A new polyline starts after every 50 segments: a count of 60 gives one of 50 and one of 10.
    // The branch is also taken at i = 0, so the zeros above are never used as a start.
    if (i % 50 == 0) {
      x = whole(random, -100, 100);
      y = whole(random, -100, 100);
    }
    // Steps are multiples of 0.5 and exact in binary, so the end of one segment and the start of
    // the next agree in every bit. A step of 0 on both axes gives a segment of zero length inside
    // the chain.
    const double nx = x + whole(random, -3, 3) * 0.5;
    const double ny = y + whole(random, -3, 3) * 0.5;
    s.push_back({x, y, nx, ny});
    x = nx;
    y = ny;
  }
  return scrambled(s, random);
}

// Every segment shares one end with all others.
Segments star(Random& random, std::size_t count) {
  // The centre is drawn once for the whole drawing. It is seldom (0, 0), so the first scan usually
  // has to find the star from outside.
  const double cx = whole(random, -3, 3);
  const double cy = whole(random, -3, 3);
  Segments s;
  for (std::size_t i = 0; i < count; ++i) {
    // The centre is written as the first end here; the reversals in scrambled() move it to the
    // second end in about half the segments. Offsets of 0 and 0 give a zero-length segment on the
    // centre itself.
    s.push_back({cx, cy, cx + whole(random, -6, 6), cy + whole(random, -6, 6)});
  }
  return scrambled(s, random);
}

// Ends on circles of whole-number radius around whole-number points: many exactly equal
// distances.
Segments equal_distances(Random& random, std::size_t count) {
  // Each pair has a whole-number length: 3 * 3 + 4 * 4 = 25 is radius 5, and 7 * 7 + 24 * 24 = 625
  // is radius 25. Squared distances from the circle's centre are therefore exact and equal, with
  // no rounding to break the tie.
  static const int kCircle[][2] = {{3, 4},  {4, 3},   {5, 0},   {0, 5},  {7, 24},
                                   {24, 7}, {15, 20}, {20, 15}, {25, 0}, {0, 25}};
  // Each coordinate gets its own sign, and the centre lies on multiples of 5 from -10 to 10. The
  // pair {3, 4} with signs - and + around (5, 0) gives (2, 4), at distance 5 from that centre.
  const auto point = [&random](double& x, double& y) {
    const auto& p = kCircle[random() % std::size(kCircle)];
    x = (random() % 2 ? 1 : -1) * p[0] + 5.0 * whole(random, -2, 2);
    y = (random() % 2 ? 1 : -1) * p[1] + 5.0 * whole(random, -2, 2);
  };
  Segments s(count);
  for (LineSegment& line : s) {
    point(line.x1, line.y1);
    point(line.x2, line.y2);
  }
  return s;
}

// Both ends are the same point on a quarter grid from -5 to 5, so the ends of a segment tie from
// everywhere. For most segments a reversal leaves no trace; the mixed zeros below make it visible,
// since swapping those ends changes the bits.
Segments zero_length(Random& random, std::size_t count) {
  Segments s(count);
  for (LineSegment& line : s) {
    const double x = whole(random, -20, 20) * 0.25;
    const double y = whole(random, -20, 20) * 0.25;
    line = {x, y, x, y};
    if (random() % 8 == 0) line = {0.0, -0.0, -0.0, 0.0};  // equal values, other bits
  }
  return s;
}

// About a quarter of the segments move from (2.5, -1.5) to the origin with mixed zero signs. The
// drawing then has two places at most, and nearly every choice is settled by the tie rules.
Segments one_point(Random& random, std::size_t count) {
  Segments s(count, LineSegment{2.5, -1.5, 2.5, -1.5});
  for (LineSegment& line : s) {
    if (random() % 4 == 0) line = {-0.0, 0.0, 0.0, -0.0};
  }
  // Half the drawings lie on (0, 0) itself, where the tour starts.
  if (random() % 2 == 0) {
    // Overwrites the mixed zeros too, so that in these drawings every distance is 0 from the first
    // scan on.
    for (LineSegment& line : s) line = {0.0, 0.0, 0.0, 0.0};
  }
  return s;
}

// A count of 2000 draws from 1 + 2000 / 40 = 51 originals, about 39 copies of each; a count of 5
// repeats a single one. scrambled() then turns about half the copies, so equal lines appear in
// both orientations.
Segments duplicates(Random& random, std::size_t count) {
  const Segments originals = random_short_fixed_point(random, 1 + count / 40);
  Segments s;
  for (std::size_t i = 0; i < count; ++i) s.push_back(originals[random() % originals.size()]);
  return scrambled(s, random);
}

// The lines of a square grid of equal spacing, each cell's sides and one diagonal.
Segments grid(Random& random, std::size_t count) {
  // 0.5 and 10.0 give exact coordinates, 0.1 does not: 5 * 0.1 + 0.1 and 6 * 0.1 differ in the
  // last bit. Neighbouring cells then have corners that almost meet, and distances that almost
  // tie.
  static const double kSpacing[] = {0.5, 10.0, 0.1};
  const double h = kSpacing[random() % std::size(kSpacing)];
  Segments s;
  // The added 1 makes side * side * 3 at least `count`. For 100 the root of 33.3 is cut to 5, side
  // is 6, and 36 cells could give 108 lines.
  const int side = static_cast<int>(std::sqrt(static_cast<double>(count) / 3)) + 1;
  for (int i = 0; i < side && s.size() < count; ++i) {
    for (int j = 0; j < side && s.size() < count; ++j) {
      const double x = i * h;
      const double y = j * h;
      s.push_back({x, y, x + h, y});
      s.push_back({x, y, x, y + h});
      s.push_back({x, y, x + h, y + h});
    }
  }
  // A cell adds three lines at once, so the loops can overshoot by up to two: 100 is reached with
  // 34 cells and 102 lines. The minimum keeps resize() from ever adding empty segments.
  s.resize(std::min(s.size(), count));
  return scrambled(s, random);
}

// Rungs (-w, y)-(w, y) across pieces of the axis x = 0: from every point of the axis both ends
// of every rung lie equally far, so their orientation goes back to scans long before.
Segments ladder(Random& random, std::size_t count) {
  Segments s;
  for (std::size_t i = 0; i < count; ++i) {
    // 201 heights in exact halves, so larger drawings repeat them, and pieces of the axis meet end
    // to end or meet a rung at its middle.
    const double y = whole(random, 0, 200) * 0.5;
    if (i % 2 == 0) {
      const double w = whole(random, 1, 4);
      s.push_back({-w, y, w, y});
    } else {
      s.push_back({0, y, 0, y + 0.5});
    }
  }
  return scrambled(s, random);
}

// The name becomes part of a test name and so is made of letters and digits only.
struct FamilyCase {
  const char* name;
  Family make;
  std::vector<std::size_t> sizes;
};

// Starts with 0, 1 and 2 segments, where there is nothing to order or a single choice. It is
// defined above the table that copies it, because objects in one source file are initialised from
// top to bottom.
const std::vector<std::size_t> kSizes = {0, 1, 2, 3, 4, 7, 30, 200, 1000, 3000};

const FamilyCase kFamilies[] = {
    {"RandomFixedPoint", random_fixed_point, kSizes},
    {"RandomShortFixedPoint", random_short_fixed_point, kSizes},
    {"RandomDoubles", random_doubles, kSizes},
    {"SmallLattice", small_lattice, {2, 3, 10, 100, 500, 2000}},
    {"SharedEndPoints", chains, {2, 5, 60, 400, 2000}},
    {"Star", star, {2, 5, 60, 400, 2000}},
    {"EqualDistances", equal_distances, {2, 5, 60, 400, 2000}},
    {"ZeroLength", zero_length, {1, 2, 5, 60, 400, 2000}},
    {"AllOnOnePoint", one_point, {1, 2, 5, 60, 400, 2000}},
    {"DuplicateLines", duplicates, {2, 5, 60, 400, 2000}},
    {"GridOfEqualSpacing", grid, {3, 12, 100, 700, 2500}},
    {"MirrorTies", ladder, {2, 5, 60, 400, 2000}},
};

// The parameter is a tuple because testing::Combine pairs every family with every seed: 12
// families and 3 seeds give 36 tests.
class DxfOptimiserOrder : public testing::TestWithParam<std::tuple<FamilyCase, std::uint64_t>> {};

TEST_P(DxfOptimiserOrder, MatchesTheLiteralScan) {
  const auto& [family, seed] = GetParam();
  // One generator runs through all sizes of a test, so a drawing depends on the sizes before it.
  // Changing an entry of `sizes` also changes the later drawings of that family.
  Random random(seed);
  for (const std::size_t size : family.sizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    expect_same_order(family.make(random, size));
    // The assertion in expect_same_order() returns from that function only; without this line the
    // larger sizes would still run after a failure.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, DxfOptimiserOrder,
    testing::Combine(testing::ValuesIn(kFamilies), testing::Values(1u, 2u, 3u)),
    [](const testing::TestParamInfo<std::tuple<FamilyCase, std::uint64_t>>& row) {
      // Gives names such as Star_seed2. They have to be unique within the suite.
      return std::string(std::get<0>(row.param).name) + "_seed" +
             std::to_string(std::get<1>(row.param));
    });

// A random drawing as a DXF text.
std::string random_drawing(Random& random, std::size_t count) {
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  // Whole hundredths from -999.99 to 999.99, written with six decimals: 1234 becomes "12.340000".
  // The optimiser writes a shorter form, so the values change in text even where a line keeps its
  // place.
  const auto value = [&random] { return std::to_string(whole(random, -99999, 99999) / 100); };
  for (std::size_t i = 0; i < count; ++i) {
    text += "  0\nLINE\n  8\n0\n 10\n" + value() + "\n 20\n" + value() + "\n 30\n0.0\n 11\n" +
            value() + "\n 21\n" + value() + "\n 31\n0.0\n";
    // A CIRCLE after every third LINE carries groups 10 and 20 of its own, which the optimiser
    // must copy and not take for line ends.
    if (i % 3 == 0) text += "  0\nCIRCLE\n 10\n1\n 20\n2\n 40\n3\n";
  }
  return text + "  0\nENDSEC\n  0\nEOF\n";
}

TEST(DxfOptimiserOrderText, WholeTextMatchesTheLiteralScan) {
  for (const std::uint64_t seed : {7u, 8u}) {
    Random random(seed);
    const std::string text = random_drawing(random, 1500);
    std::istringstream input(text);
    const std::string fast = dxf::optimise_dxf(input, "random.dxf");

    // The first stream is used up by optimise_dxf(), so the reference path reads the same text
    // from a new one.
    std::istringstream again(text);
    const std::vector<std::string> lines = dxf::read_all_lines(again, "random.dxf");
    const dxf::LineEntities entities = dxf::scan_line_entities(lines);
    Segments reference = entities.segments;
    order_segments_reference(reference);
    EXPECT_EQ(fast, dxf::text_with_segments(lines, entities, reference)) << "seed " << seed;
    // Writing the segments in their first order must give another text; otherwise the drawing
    // would have needed no ordering and the comparison above would show nothing.
    EXPECT_NE(fast, dxf::text_with_segments(lines, entities, entities.segments));
  }
}

}  // namespace
