// The optimiser's order of LINE segments: a greedy nearest-neighbour tour from the table origin
// that draws every segment from its nearer end.
#pragma once

#include <cmath>
#include <vector>

namespace dxf {

// One LINE entity's coordinates in mm: start (x1, y1), end (x2, y2).
struct LineSegment {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// Exchanges the two doubles.
inline void swap_values(double& a, double& b) {
  const double kept = a;
  a = b;
  b = kept;
}

// The Euclidean distance of (x1, y1) and (x2, y2) in floating point: the square root of the sum
// of the squared differences.
inline double distance_xy(double x1, double y1, double x2, double y2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

// Reverses the segment: start and end exchange their values.
inline void reverse(LineSegment& segment) {
  swap_values(segment.x1, segment.x2);
  swap_values(segment.y1, segment.y2);
}

// Puts the segments (places 0 .. r-1, in file order on entry) into the order of the tour and
// orients them. With P = (0, 0), step k = 0 .. r-2 scans every segment in places k .. r-1: each
// is reversed when its end lies strictly nearer to P than its start (by distance_xy), and the one
// whose nearer end lies nearest to P, the lower place winning on equal distance, exchanges its
// place with the segment in place k; P becomes the end of the segment now in place k. The segment
// left in place r-1 keeps the orientation of the last scan; a single segment keeps the file's.
// The result is bit for bit that of this scan done literally, in O(r log r) typical time.
// Coordinates must be finite.
void order_segments(std::vector<LineSegment>& segments);

}  // namespace dxf
