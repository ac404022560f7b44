// The drilling job of DXF points on the simulated machine, by the path the machine traced: the
// lift before the job, the travel to each hole at rapid feed, the approach at the Z rapid speed,
// the stroke at the Z working speed, the origin at the start place and the return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_run_fixture.h"

namespace job_runs {
namespace {

using Moves = std::vector<Move>;

struct DrillCase {
  const char* name;
  double tool_x, tool_y;  // where the tool stands when the job starts (mm from the test's start)
  bool return_to_origin;  // CB_vozvrat
  std::string dxf;
  Moves moves;
};

class DrillJob : public JobRun, public testing::WithParamInterface<DrillCase> {};

TEST_P(DrillJob, DrillsEveryPointFromTheStartPlace) {
  const DrillCase& c = GetParam();
  form().move_to_xy(c.tool_x, c.tool_y, 100);
  form().CB_vozvrat->SetChecked(c.return_to_origin);
  form().MaskEdit1->SetText("0");  // not read by this job: the holes are not rounded
  use_file(c.dxf);
  drill();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(moves(), c.moves);
  EXPECT_EQ(state().flags.job_running, 0);
  EXPECT_TRUE(motors_off());
}

// Heights: idle 1 mm, approach 0.2 mm (102 steps from a place on the step), bottom -0.5 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrillJob,
    testing::Values(
        // The first hole at the origin has no lift and no travel; the third, at the place of the
        // second, rises from the bottom to the approach height only.
        DrillCase{
            "HolesInFileOrder",
            0,
            0,
            true,
            Dxf()
                .point(0, 0)
                .lines({"  0", "POINT", "  8", "0", " 10", "1", " 20", "0,5"})
                .point(1, 0.5)
                .text(),
            {move_to(kZUp, 0, 0, 1), move_to(kZUp, 0, 0, 0.2), move_to(kZDown, 0, 0, -0.5),
             move_to(kZUp, 0, 0, 1), move_to(kRapid, 1, 0.5, 1), move_to(kZUp, 1, 0.5, 0.2),
             move_to(kZDown, 1, 0.5, -0.5), move_to(kZUp, 1, 0.5, 0.2),
             move_to(kZDown, 1, 0.5, -0.5), move_to(kZUp, 1, 0.5, 1), move_to(kRapid, 0, 0, 1)}},
        DrillCase{"StartPlaceIsTheOrigin",
                  0.5,
                  0.25,
                  true,
                  Dxf().point(0.5, 0).text(),
                  {move_to(kZUp, 0.5, 0.25, 1), move_to(kRapid, 1, 0.25, 1),
                   move_to(kZUp, 1, 0.25, 0.2), move_to(kZDown, 1, 0.25, -0.5),
                   move_to(kZUp, 1, 0.25, 1), move_to(kRapid, 0.5, 0.25, 1)}},
        DrillCase{"WithoutReturnTheToolStaysAboveTheLastHole",
                  0,
                  0,
                  false,
                  Dxf().point(0.5, 0).text(),
                  {move_to(kZUp, 0, 0, 1), move_to(kRapid, 0.5, 0, 1), move_to(kZUp, 0.5, 0, 0.2),
                   move_to(kZDown, 0.5, 0, -0.5), move_to(kZUp, 0.5, 0, 1)}},
        DrillCase{"OtherEntitiesArePassedOver",
                  0,
                  0,
                  true,
                  Dxf().line(0, 0, 1, 1).circle(1, 1, 1).arc(0, 0, 1, 0, 90).text(),
                  {move_to(kZUp, 0, 0, 1)}},
        // Codes written with two spaces feed nothing: the second POINT is the first one again.
        DrillCase{
            "TwoSpaceCodesFeedNothing",
            0,
            0,
            true,
            Dxf()
                .point(0.25, 0)
                .lines({"  0", "POINT", "  8", "0", "  10", "9", "  20", "9"})
                .text(),
            {move_to(kZUp, 0, 0, 1), move_to(kRapid, 0.25, 0, 1), move_to(kZUp, 0.25, 0, 0.2),
             move_to(kZDown, 0.25, 0, -0.5), move_to(kZUp, 0.25, 0, 0.2),
             move_to(kZDown, 0.25, 0, -0.5), move_to(kZUp, 0.25, 0, 1), move_to(kRapid, 0, 0, 1)}}),
    CaseName());

}  // namespace
}  // namespace job_runs
