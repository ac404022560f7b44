// The entity and group scan of the DXF reader with the program's entity tables: code forms, the
// end marker, value slots, presets, the end of the input, the stop test and read errors.
#include "jobs/dxf_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "error_text.h"
#include "failing_streambuf.h"
#include "jobs/dxf_tables.h"
#include "vcl/system.h"

namespace {

using Kinds = std::span<const dxf::EntityKind>;

// The lines of a DXF text, each ended by LF.
std::string dxf_text(std::initializer_list<std::string_view> lines) {
  std::string text;
  // The parentheses make both appends work on `text`: the inner += returns the string, and the LF
  // is then added to it.
  for (std::string_view line : lines) (text += line) += '\n';
  return text;
}

// What a reader found: every entity as its name and the texts of its groups' slots, in the
// order of its groups: "LINE(1|2|3|4) CIRCLE(5|6|3)".
std::string trace(const std::string& text, Kinds kinds) {
  // Prints the raw slot texts without converting them, so values such as "  0" or " 1.5 " show up
  // with their spaces. A slot not yet fed prints as nothing, which is why "LINE(|2||)" means that
  // only the second group was read.
  std::istringstream in(text);
  dxf::Reader reader(in, "test.dxf", kinds);
  std::string found;
  while (std::optional<std::size_t> place = reader.next()) {
    // next() returns a place in the table the reader was given, so the name and the groups have to
    // be looked up in that same table.
    const dxf::EntityKind& kind = kinds[*place];
    if (!found.empty()) found += ' ';
    found += std::string(kind.name) + '(';
    for (std::size_t i = 0; i < kind.groups.size(); ++i) {
      if (i > 0) found += '|';
      // Groups are printed by slot, and two kinds may name the same slot. The text shown can
      // therefore come from an earlier entity of another kind.
      found += reader.text(kind.groups[i].slot);
    }
    found += ')';
  }
  EXPECT_FALSE(reader.next()) << "the end is reported again";
  return found;
}

// `kinds` chooses the program part whose table is used; the same text can give different results
// with another table.
struct ScanCase {
  const char* what;
  Kinds kinds;
  std::string text;
  const char* found;
};

// These are spans: they only view the tables and copy none of them.
const Kinds job_2d = dxf::job_2d::kinds;
const Kinds job_3d = dxf::job_3d::kinds;
const Kinds drilling = dxf::drilling::kinds;
// The two preview passes list different groups: for a CIRCLE the extents table has three, while
// the drawing table adds the two angles. That decides whether the value after " 50" is taken as a
// value or examined as a line of its own.
const Kinds extents = dxf::preview::extents_kinds;
const Kinds drawing = dxf::preview::drawing_kinds;

// Outside an entity, lines are compared with the names. The line after a name is tested for the
// end marker only. After that, a line that is a listed code takes the next line whole as its
// value, even "  0"; any other line is passed over alone, so the value after an unlisted code is
// examined like a code. With " 62", " 10", "7" the 7 lands in the slot of group 10. Slots are not
// cleared between entities: in the 2D table a CIRCLE without a radius shows 3, the end X of the
// LINE before, because both groups share one slot.
const ScanCase kScanCases[] = {
    // Code forms.
    {"codes with one leading space feed their slots", job_2d,
     dxf_text({"LINE", "  8", "0", " 10", "1", " 20", "2", " 11", "3", " 21", "4", "  0"}),
     "LINE(1|2|3|4)"},
    {"codes with two leading spaces feed their slots", job_2d,
     dxf_text({"LINE", "  8", "0", "  10", "1", "  20", "2", "  11", "3", "  21", "4", "  0"}),
     "LINE(1|2|3|4)"},
    {"a code without a leading space feeds nothing", job_2d,
     dxf_text({"LINE", "  8", "0", "10", "1", " 20", "2", "  0"}), "LINE(|2||)"},
    {"a code with three leading spaces feeds nothing", job_2d,
     dxf_text({"LINE", "  8", "0", "   10", "1", " 20", "2", "  0"}), "LINE(|2||)"},
    {"a code with a trailing space feeds nothing", job_2d,
     dxf_text({"LINE", "  8", "0", " 10 ", "1", " 20", "2", "  0"}), "LINE(|2||)"},
    {"the 3D job reads both Z values", job_3d,
     dxf_text({"LINE", "  8", "0", " 10", "1", " 20", "2", " 30", "3", " 11", "4", " 21", "5",
               " 31", "6", "  0"}),
     "LINE(1|2|3|4|5|6)"},
    {"the drilling job reads codes with one leading space", drilling,
     dxf_text({"POINT", "  8", "0", " 10", "1", " 20", "2", "  0"}), "POINT(1|2)"},
    {"the drilling job takes no code with two leading spaces", drilling,
     dxf_text({"POINT", "  8", "0", "  10", "1", "  20", "2", "  0"}), "POINT(|)"},

    // The end marker.
    {"a zero with one leading space does not end the entity", job_2d,
     dxf_text({"LINE", "  8", "0", " 0", " 10", "1", "  0"}), "LINE(1|||)"},
    {"the end marker ends the entity", job_2d,
     dxf_text({"LINE", "  8", "0", "  0", " 10", "1", "  0"}), "LINE(|||)"},
    {"the end marker right after the name ends the entity", job_2d,
     dxf_text({"LINE", "  0", " 10", "1", "  0"}), "LINE(|||)"},
    {"the line after the name is tested for the end marker only", job_2d,
     dxf_text({"LINE", "  8", "0", " 10", "1", "  0", "LINE", " 10", "5", " 20", "6", "  0"}),
     "LINE(1|||) LINE(1|6||)"},

    // Value lines.
    {"the value of an unread group reading the end marker ends the entity", job_2d,
     dxf_text({"LINE", "  8", "0", " 62", "  0", " 10", "1", "  0"}), "LINE(|||)"},
    {"the value of a read group is never a code line", job_2d,
     dxf_text({"LINE", "  8", "0", " 10", "  0", " 20", " 21", " 11", "3", "  0"}),
     "LINE(  0| 21|3|)"},
    {"the value of an unread group reading like a code is that code", job_2d,
     dxf_text({"LINE", "  8", "0", " 62", " 10", "7", "  0"}), "LINE(7|||)"},
    {"a value is the whole line, spaces kept", job_2d,
     dxf_text({"LINE", "  8", "0", " 10", " 1.5 ", "  0"}), "LINE( 1.5 |||)"},

    // Slots.
    {"a slot keeps its text across entities", job_2d,
     dxf_text({"LINE", "  8", "0", " 10", "1", " 20", "2", " 11", "3", " 21", "4", "  0", "LINE",
               "  8", "0", " 21", "9", "  0"}),
     "LINE(1|2|3|4) LINE(1|2|3|9)"},
    {"a CIRCLE without a radius takes the end X of the last LINE", job_2d,
     dxf_text({"LINE", "  8", "0",      " 10", "1", " 20", "2", " 11", "3", " 21",
               "4",    "  0", "CIRCLE", "  8", "0", " 10", "5", " 20", "6", "  0"}),
     "LINE(1|2|3|4) CIRCLE(5|6|3)"},
    {"a LINE without an end X takes the radius of the last CIRCLE", job_2d,
     dxf_text({"CIRCLE", "  8", "0", " 40", "7", "  0", "LINE", "  8", "0", " 21", "4", "  0"}),
     "CIRCLE(||7) LINE(||7|4)"},
    {"the ARC radius has a slot of its own", job_2d,
     dxf_text({"CIRCLE", "  8", "0", " 40", "7", "  0", "ARC", "  8", "0", " 50", "1", "  0"}),
     "CIRCLE(||7) ARC(|||1|)"},
    {"the preview keeps the LINE end X apart from the radius", extents,
     dxf_text({"LINE", "  8", "0", " 11", "3", "  0", "CIRCLE", "  8", "0", "  0"}),
     "LINE(||3|) CIRCLE(||)"},

    // Presets.
    {"the drawing pass sets the angles to 0 at every CIRCLE and ARC", drawing,
     dxf_text({"ARC", "  8", "0", " 50", "30", " 51", "60", "  0", "CIRCLE", "  8", "0", "  0",
               "ARC", "  8", "0", " 50", "45", "  0"}),
     "ARC(|||30|60) CIRCLE(|||0|0) ARC(|||45|0)"},
    {"without presets an ARC keeps the angles of the last one", job_2d,
     dxf_text({"ARC", "  8", "0", " 50", "30", " 51", "60", "  0", "ARC", "  8", "0", " 50", "45",
               "  0"}),
     "ARC(|||30|60) ARC(|||45|60)"},
    {"a preset does not touch a LINE", drawing, dxf_text({"LINE", "  8", "0", " 10", "1", "  0"}),
     "LINE(1|||)"},
    {"the extents pass examines the angle values as code lines", extents,
     dxf_text({"CIRCLE", "  8", "0", " 50", "  0", " 40", "5", "  0"}), "CIRCLE(||)"},
    {"the drawing pass reads the same angle value", drawing,
     dxf_text({"CIRCLE", "  8", "0", " 50", "  0", " 40", "5", "  0"}), "CIRCLE(||5|  0|0)"},

    // Entity names.
    {"an entity name in lower case is none", job_2d, dxf_text({"line", " 10", "1", "  0"}), ""},
    {"an entity name with a trailing space is none", job_2d, dxf_text({"LINE ", " 10", "1", "  0"}),
     ""},
    {"an entity name with a leading space is none", job_2d, dxf_text({" LINE", " 10", "1", "  0"}),
     ""},
    {"the drilling job knows no LINE", drilling,
     dxf_text({"LINE", "  8", "0", " 10", "1", "  0", "POINT", "  8", "0", " 20", "2", "  0"}),
     "POINT(|2)"},
    {"a LINE inside a block is read where it stands; its INSERT is passed over", job_2d,
     dxf_text({"  0", "SECTION",  "  2",    "BLOCKS", "  0",    "BLOCK", "  8",
               "0",   "  2",      "B1",     "  0",    "LINE",   "  8",   "0",
               " 10", "1",        " 20",    "2",      " 11",    "3",     " 21",
               "4",   "  0",      "ENDBLK", "  0",    "ENDSEC", "  0",   "SECTION",
               "  2", "ENTITIES", "  0",    "INSERT", "  2",    "B1",    " 10",
               "50",  " 20",      "50",     "  0",    "ENDSEC", "  0",   "EOF"}),
     "LINE(1|2|3|4)"},
    {"a name line anywhere outside an entity starts one", job_2d,
     dxf_text({"  9", "$NAME", "  1", "LINE", "  8", "0", " 10", "4", "  0"}), "LINE(4|||)"},
    {"a name line inside an entity is examined as a code line", job_2d,
     dxf_text({"CIRCLE", "  8", "LINE", " 10", "4", "  0"}), "CIRCLE(4||)"},

    // The end of the input.
    {"the end of the input ends the entity with its slots as read", job_2d,
     dxf_text({"LINE", "  8", "0", " 10", "1", " 20", "2"}), "LINE(1|2||)"},
    {"the end of the input after a code line feeds nothing", job_2d,
     dxf_text({"LINE", "  8", "0", " 10", "1", "  0", "LINE", "  8", "0", " 10"}),
     "LINE(1|||) LINE(1|||)"},
    {"the end of the input after the name ends the entity", job_2d, dxf_text({"LINE"}),
     "LINE(|||)"},
    {"the last value needs no line end", job_2d, "LINE\n  8\n0\n 10\n1", "LINE(1|||)"},
    {"CR LF line ends", job_2d, "LINE\r\n  8\r\n0\r\n 10\r\n1\r\n  0\r\n", "LINE(1|||)"},
    {"lone CRs join lines", job_2d, "LINE\r  8\r0\r 10\r1\r  0\r", ""},
};

// All rows run in one test, and a failed row does not stop the others; the row's sentence in the
// message tells which it was.
TEST(DxfReader, GroupScan) {
  for (const ScanCase& test : kScanCases) {
    EXPECT_EQ(trace(test.text, test.kinds), test.found) << test.what;
  }
}

// The named constants are places in the tables, and next() returns such a place. Moving a row
// without its constant would make callers treat one entity as another, and the compiler would not
// notice.
TEST(DxfReader, KindsAreInTheOrderOfTheirNames) {
  EXPECT_EQ(dxf::job_2d::kinds[dxf::job_2d::line].name, "LINE");
  EXPECT_EQ(dxf::job_2d::kinds[dxf::job_2d::circle].name, "CIRCLE");
  EXPECT_EQ(dxf::job_2d::kinds[dxf::job_2d::arc].name, "ARC");
  EXPECT_EQ(dxf::job_3d::kinds[dxf::job_3d::line].name, "LINE");
  EXPECT_EQ(dxf::drilling::kinds[dxf::drilling::point].name, "POINT");
  // Both preview tables share one set of constants, so their rows have to stay in the same order.
  for (Kinds kinds : {extents, drawing}) {
    EXPECT_EQ(kinds[dxf::preview::line].name, "LINE");
    EXPECT_EQ(kinds[dxf::preview::circle].name, "CIRCLE");
    EXPECT_EQ(kinds[dxf::preview::arc].name, "ARC");
  }
}

// NAN can stand for the error because no row expects it as a result.
struct ValueCase {
  const char* text;
  double value;  // NAN: the conversion error
};

// A comma counts as the decimal point, and 1.0E-5 comes out as exactly 0. The last three texts are
// no numbers, the empty one among them.
const ValueCase kValueCases[] = {
    {"12.5", 12.5}, {"12,5", 12.5}, {"-0.25", -0.25}, {"1.0E-5", 0},
    {"", NAN},      {"1.2.3", NAN}, {"abc", NAN},
};

TEST(DxfReader, ValueIsTheDotTolerantConversionOfTheSlot) {
  for (const ValueCase& test : kValueCases) {
    std::istringstream in(dxf_text({"POINT", "  8", "0", " 10", test.text, "  0"}));
    dxf::Reader reader(in, "test.dxf", drilling);
    // Succeeds for the bad texts too: next() only stores the text, and the conversion waits for
    // value().
    ASSERT_TRUE(reader.next());
    // NAN is unequal to everything, itself included, so a comparison with == could not pick out
    // these rows.
    if (std::isnan(test.value)) {
      EXPECT_THROW(reader.value(dxf::drilling::slot_10), vcl::EConvertError) << test.text;
    } else {
      EXPECT_EQ(reader.value(dxf::drilling::slot_10), test.value) << test.text;
    }
  }
}

// The POINT has no group 10 and no entity came before it, so that slot is still empty. Only asking
// for its value raises the error; the entity is found, and the slot of group 20 converts as usual.
TEST(DxfReader, EmptySlotRaisesTheConversionError) {
  std::istringstream in(dxf_text({"POINT", "  8", "0", " 20", "2", "  0"}));
  dxf::Reader reader(in, "test.dxf", drilling);
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.value(dxf::drilling::slot_20), 2);
  EXPECT_EQ(error_text<vcl::EConvertError>([&] { reader.value(dxf::drilling::slot_10); }),
            "'' is not a valid floating point value");
}

// Two LINEs between other lines; the stop test counts how often it is asked.
class DxfReaderStop : public ::testing::Test {
 protected:
  // The "  0" is doubled after each LINE: the first one ends the group scan and is used up by it,
  // the second is left for the file loop. The text has 17 lines, and each LINE's group scan takes
  // five of them.
  std::istringstream in{dxf_text({"  0", "SECTION", "LINE", "  8", "0", " 10", "1", "  0", "  0",
                                  "LINE", "  8", "0", " 10", "2", "  0", "  0", "EOF"})};
  // Read anew at every question, so a test can set it between two calls of next().
  bool stop = false;
  int asked = 0;
  // Has to stay the last member. Members are initialised in the order of their declaration, and
  // the reader uses `in` at once, while its stop test reads `stop` and changes `asked`.
  dxf::Reader reader{in, "test.dxf", job_2d, [this] {
                       ++asked;
                       return stop;
                     }};
};

// The stop test is asked before a read, not after it, so the attempt that finds the end counts as
// well. The second LINE adds two questions, for "  0" and its name, and the final call adds three.
TEST_F(DxfReaderStop, AskedBeforeEveryLineOfTheFileLoopOnly) {
  ASSERT_EQ(reader.next(), dxf::job_2d::line);
  EXPECT_EQ(asked, 3);  // "  0", "SECTION", "LINE"; not the 5 lines of its group scan
  ASSERT_EQ(reader.next(), dxf::job_2d::line);
  EXPECT_EQ(asked, 5);
  EXPECT_FALSE(reader.next());
  EXPECT_EQ(asked, 8);  // "  0", "EOF", and the read that finds the end
}

TEST_F(DxfReaderStop, StopAfterAnEntityEndsTheRunAtTheNextLine) {
  ASSERT_EQ(reader.next(), dxf::job_2d::line);
  EXPECT_EQ(reader.text(dxf::job_2d::slot_10), "1");
  // Set after a whole entity was returned, so the values already read stay valid and only the
  // search for the next entity is cut off.
  stop = true;
  EXPECT_FALSE(reader.next());
  // Three questions led to the first LINE; the fourth got the answer to stop and no read followed
  // it.
  EXPECT_EQ(asked, 4);
  std::string rest;
  // Reads from the stream the reader was using: the next line is still there, so the reader takes
  // no line ahead of its need.
  std::getline(in, rest);
  EXPECT_EQ(rest, "  0") << "the line after the entity is left unread";
}

TEST_F(DxfReaderStop, StopBeforeTheFirstLineReadsNothing) {
  stop = true;
  EXPECT_FALSE(reader.next());
  // A position of 0 shows two things: no character was taken, and the stream has not failed, since
  // tellg() would then give -1.
  EXPECT_EQ(in.tellg(), 0);
}

// Five lines are handed out and the value of group 10 would be the sixth. A plain end at the same
// place would return the LINE with that slot unfed; a read error must not pass for such an end.
TEST(DxfReader, ReadErrorInsideAGroupScanNamesFileAndLine) {
  FailingStreambuf buffer(dxf_text({"  0", "LINE", "  8", "0", " 10"}));
  std::istream in(&buffer);
  dxf::Reader reader(in, "part.dxf", job_2d);
  EXPECT_EQ(error_text<vcl::EInOutError>([&] { reader.next(); }), "part.dxf: read error at line 6");
}

// Here the third read fails while the reader is still looking for a name. Without the error the
// file would look like one that holds no entities.
TEST(DxfReader, ReadErrorInTheFileLoopNamesFileAndLine) {
  FailingStreambuf buffer(dxf_text({"  0", "SECTION"}));
  std::istream in(&buffer);
  dxf::Reader reader(in, "part.dxf", job_2d);
  EXPECT_THROW(reader.next(), vcl::EInOutError);
}

}  // namespace
