// The line optimiser's order done literally, a full scan of the remaining segments at every
// step: the reference that order_segments must match bit for bit.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "jobs/dxf_line_order.h"

void order_segments_reference(std::vector<dxf::LineSegment>& segments);

// The first place in which the two orders differ in a bit of a value, or in which one has no
// segment; none when they are the same.
std::optional<std::size_t> first_difference(const std::vector<dxf::LineSegment>& a,
                                            const std::vector<dxf::LineSegment>& b);
