// The entity tables of the program's DXF readers: the entity kinds each one reads, the groups
// that feed each value slot, and the code forms it accepts. A reader passes its table to
// dxf::Reader, and an entity's place in the table is its kind below.
#pragma once

#include <array>
#include <cstddef>

#include "jobs/dxf_reader.h"

namespace dxf {

// The 2D drawing job: LINE, CIRCLE and ARC. One slot holds both the LINE end X (group 11) and the
// CIRCLE radius (group 40); the ARC radius has a slot of its own.
namespace job_2d {
enum Kind : std::size_t { line, circle, arc };
enum Slot : std::size_t { slot_10, slot_20, slot_11_40, slot_21, slot_arc_40, slot_50, slot_51 };
extern const std::array<EntityKind, 3> kinds;
}  // namespace job_2d

// The 3D drawing job: LINE with both ends in X, Y and Z.
namespace job_3d {
enum Kind : std::size_t { line };
enum Slot : std::size_t { slot_10, slot_20, slot_30, slot_11, slot_21, slot_31 };
extern const std::array<EntityKind, 1> kinds;
}  // namespace job_3d

// The drilling job: POINT, its codes written with one leading space only.
namespace drilling {
enum Kind : std::size_t { point };
enum Slot : std::size_t { slot_10, slot_20 };
extern const std::array<EntityKind, 1> kinds;
}  // namespace drilling

// The DXF preview: LINE, CIRCLE and ARC, read alike by both passes but for the angles, which only
// the drawing pass reads. The drawing pass sets both angles to "0" at the start of every CIRCLE
// and ARC.
namespace preview {
enum Kind : std::size_t { line, circle, arc };
enum Slot : std::size_t { slot_10, slot_20, slot_11, slot_21, slot_40, slot_50, slot_51 };
extern const std::array<EntityKind, 3> extents_kinds;
extern const std::array<EntityKind, 3> drawing_kinds;
}  // namespace preview

}  // namespace dxf
