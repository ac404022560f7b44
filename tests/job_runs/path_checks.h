// Checks of a traced path against a drawing: distances to segments and circles, the order in
// which given points are reached, and the angles swept around a centre. All in steps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "job_run_fixture.h"

namespace job_runs {

// A point within one step in X and in Y of a straight line: the proportional stepping of a move
// keeps every step that close, and in between the two steps of one iteration.
inline const double kLineTolerance = std::sqrt(2.0);
// A chord end rounds to the step (half a step in each axis) before the chord is stepped: a point
// of a circle is within a step and a half in X and in Y of it (the 1-degree chords themselves
// bow in by less than a hundredth of a step at the radii of these tests).
inline const double kCircleTolerance = 1.5 * std::sqrt(2.0);

inline double distance_to_segment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  const double t =
      length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Every point lies on the polyline through `corners` within `tolerance`, and the points reach
// the corners one after the other, each exactly.
inline void expect_along_polyline(const std::vector<Point>& path, const std::vector<Point>& corners,
                                  double tolerance = kLineTolerance) {
  ASSERT_FALSE(path.empty());
  double worst = 0;
  for (const Point& p : path) {
    double nearest = INFINITY;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
      nearest = std::min(nearest, distance_to_segment(p, corners[i], corners[i + 1]));
    }
    worst = std::max(worst, nearest);
  }
  EXPECT_LE(worst, tolerance) << "farthest step from the drawing";
  std::size_t next = 0;
  for (const Point& p : path) {
    if (next < corners.size() && p.x == corners[next].x && p.y == corners[next].y) ++next;
  }
  EXPECT_EQ(next, corners.size()) << "corners reached in order";
}

// The angles (degrees) of the points around a centre, unwrapped: each differs from the one before
// by less than half a turn.
inline std::vector<double> unwrapped_angles(const std::vector<Point>& path, Point centre) {
  std::vector<double> angles;
  for (const Point& p : path) {
    double a = std::atan2(p.y - centre.y, p.x - centre.x) * 180 / std::numbers::pi;
    if (!angles.empty()) {
      while (a - angles.back() > 180) a -= 360;
      while (a - angles.back() < -180) a += 360;
    }
    angles.push_back(a);
  }
  return angles;
}

// The worst distance of the points from the circle.
inline double worst_off_circle(const std::vector<Point>& path, Point centre, double radius) {
  double worst = 0;
  for (const Point& p : path) {
    worst = std::max(worst, std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - radius));
  }
  return worst;
}

// How far the angles ever fall back below the largest angle reached before: 0 for a path that
// only turns counter-clockwise.
inline double worst_turn_back(const std::vector<double>& angles) {
  double highest = -INFINITY, worst = 0;
  for (double a : angles) {
    highest = std::max(highest, a);
    worst = std::max(worst, highest - a);
  }
  return worst;
}

}  // namespace job_runs
