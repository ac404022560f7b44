// The tour with a spatial index. The literal scan at step k reverses every remaining segment
// whose end lies strictly nearer to that step's point P(k) than its start, and leaves it alone on
// a tie; the key it compares, the distance of the nearer end, does not depend on the
// orientation. So the choice at step k is the segment with an end point nearest to P(k) (the
// lower place on equal distance), which the index finds; and a segment's orientation when it is
// chosen at step k is "nearer end first" as seen from the latest P(t), t <= k, from which its two
// ends do not lie equally far, or the file's orientation when there is none.
#include "jobs/dxf_line_order.h"

#include <cstddef>
#include <numeric>

#include "jobs/endpoint_index.h"

namespace dxf {

namespace {

struct Point {
  double x;
  double y;
};

// The segment as the scans from `points` (oldest first) leave it, from its file orientation.
LineSegment as_scanned(LineSegment segment, const std::vector<Point>& points) {
  // Ends of equal value lie equally far from every point: every scan leaves them alone.
  if (segment.x1 == segment.x2 && segment.y1 == segment.y2) return segment;
  for (std::size_t t = points.size(); t-- > 0;) {
    const double start = distance_xy(points[t].x, points[t].y, segment.x1, segment.y1);
    const double end = distance_xy(points[t].x, points[t].y, segment.x2, segment.y2);
    if (end < start) reverse(segment);
    if (end != start) return segment;
  }
  return segment;
}

}  // namespace

void order_segments(std::vector<LineSegment>& segments) {
  const std::size_t count = segments.size();
  if (count < 2) return;
  const std::vector<LineSegment> file = segments;
  std::vector<std::size_t> place_of(count);  // segment (file index) -> place
  std::iota(place_of.begin(), place_of.end(), std::size_t{0});
  std::vector<std::size_t> in_place = place_of;  // place -> segment
  EndpointIndex index(file);

  std::vector<Point> points;  // P(0) .. P(k)
  points.reserve(count);
  Point p{0, 0};
  for (std::size_t k = 0; k + 1 < count; ++k) {
    points.push_back(p);
    const std::size_t chosen = index.nearest(p.x, p.y);
    const std::size_t displaced = in_place[k];
    index.remove(chosen);
    if (displaced != chosen) {
      const std::size_t vacated = place_of[chosen];
      in_place[vacated] = displaced;
      place_of[displaced] = vacated;
      in_place[k] = chosen;
      place_of[chosen] = k;
      index.move(displaced, vacated);
    }
    segments[k] = as_scanned(file[chosen], points);
    p = Point{segments[k].x2, segments[k].y2};
  }
  segments[count - 1] = as_scanned(file[in_place[count - 1]], points);
}

}  // namespace dxf
