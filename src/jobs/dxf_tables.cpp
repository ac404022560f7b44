/*
 * Constant tables that tell a DXF reader which entities to pick up and which slot takes each
 * group's value. Rows must keep the order of the header's Kind enumerators, since a row's index is
 * the kind: in job_2d, ARC is row 2 and arc equals 2. The header's extern declarations give these
 * const arrays external linkage.
 */
#include "jobs/dxf_tables.h"

namespace dxf {

namespace job_2d {
const std::array<EntityKind, 3> kinds{{
    {"LINE",
     one_or_two_spaces,
     {{"10", slot_10}, {"20", slot_20}, {"11", slot_11_40}, {"21", slot_21}}},
    {"CIRCLE", one_or_two_spaces, {{"10", slot_10}, {"20", slot_20}, {"40", slot_11_40}}},
    {"ARC",
     one_or_two_spaces,
     {{"10", slot_10}, {"20", slot_20}, {"40", slot_arc_40}, {"50", slot_50}, {"51", slot_51}}},
}};
}  // namespace job_2d

namespace job_3d {
const std::array<EntityKind, 1> kinds{{
    {"LINE",
     one_or_two_spaces,
     {{"10", slot_10},
      {"20", slot_20},
      {"30", slot_30},
      {"11", slot_11},
      {"21", slot_21},
      {"31", slot_31}}},
}};
}  // namespace job_3d

namespace drilling {
const std::array<EntityKind, 1> kinds{{
    {"POINT", one_space, {{"10", slot_10}, {"20", slot_20}}},
}};
}  // namespace drilling

namespace preview {
namespace {
// The shared lists stand above both preview tables because objects in one source file are
// initialised in order of definition.
const std::vector<Group> line_groups{
    {"10", slot_10}, {"20", slot_20}, {"11", slot_11}, {"21", slot_21}};
const std::vector<Group> round_groups{{"10", slot_10}, {"20", slot_20}, {"40", slot_40}};
const std::vector<Group> round_groups_with_angles{
    {"10", slot_10}, {"20", slot_20}, {"40", slot_40}, {"50", slot_50}, {"51", slot_51}};
const std::vector<Preset> angles_zero{{slot_50, "0"}, {slot_51, "0"}};
}  // namespace

// ARC takes the same groups as CIRCLE here, so this pass gets its centre and radius but not its
// sweep.
const std::array<EntityKind, 3> extents_kinds{{
    {"LINE", one_or_two_spaces, line_groups},
    {"CIRCLE", one_or_two_spaces, round_groups},
    {"ARC", one_or_two_spaces, round_groups},
}};

const std::array<EntityKind, 3> drawing_kinds{{
    {"LINE", one_or_two_spaces, line_groups},
    {"CIRCLE", one_or_two_spaces, round_groups_with_angles, angles_zero},
    {"ARC", one_or_two_spaces, round_groups_with_angles, angles_zero},
}};
}  // namespace preview

}  // namespace dxf
