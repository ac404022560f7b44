/*
 * Orders segments greedily by an exhaustive scan, quadratic in their number, and compares two
 * orders bit by bit. The scan starts at the origin and moves its current point to the end of each
 * chosen segment. That segment is swapped into place k, so the places before k are final.
 */
#include "optimiser_reference.h"

#include <algorithm>
#include <bit>
#include <cstdint>

void order_segments_reference(std::vector<dxf::LineSegment>& segments) {
  using dxf::distance_xy;
  using dxf::swap_values;
  const std::size_t count = segments.size();
  double px = 0;
  double py = 0;
  for (std::size_t k = 0; k + 1 < count; ++k) {
    std::size_t chosen = k;
    double best = 0;
    for (std::size_t j = k; j < count; ++j) {
      dxf::LineSegment& segment = segments[j];
      const double start = distance_xy(px, py, segment.x1, segment.y1);
      const double end = distance_xy(px, py, segment.x2, segment.y2);
      double distance = start;
      if (end < start) {
        // The turn stays even if another segment is chosen, so later scans meet the ends already
        // swapped.
        dxf::reverse(segment);
        distance = end;
      }
      // The strict comparison keeps the earliest of equally near segments.
      if (j == k || distance < best) {
        best = distance;
        chosen = j;
      }
    }
    swap_values(segments[k].x1, segments[chosen].x1);
    swap_values(segments[k].y1, segments[chosen].y1);
    swap_values(segments[k].x2, segments[chosen].x2);
    swap_values(segments[k].y2, segments[chosen].y2);
    px = segments[k].x2;
    py = segments[k].y2;
  }
}

std::optional<std::size_t> first_difference(const std::vector<dxf::LineSegment>& a,
                                            const std::vector<dxf::LineSegment>& b) {
  // Unlike ==, this tells 0.0 from -0.0.
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (bits(a[i].x1) != bits(b[i].x1) || bits(a[i].y1) != bits(b[i].y1) ||
        bits(a[i].x2) != bits(b[i].x2) || bits(a[i].y2) != bits(b[i].y2)) {
      return i;
    }
  }
  if (a.size() != b.size()) return common;
  return std::nullopt;
}
