// A k-d tree over both end points of every segment of a tour: it finds the segment whose nearer
// end lies nearest to a point, the lower place winning on equal distance, and forgets the
// segments that the tour has taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jobs/dxf_line_order.h"

namespace dxf {

class EndpointIndex {
 public:
  // Indexes the end points of `segments` (fewer than 2^31), segment i in place i.
  explicit EndpointIndex(const std::vector<LineSegment>& segments);

  // The segment, among those not removed, that has an end point at the least distance_xy from
  // (x, y); of several at that distance, the one in the lowest place. SIZE_MAX when none is
  // left.
  std::size_t nearest(double x, double y) const;

  // The segment leaves the index.
  void remove(std::size_t segment);
  // The segment has moved to `place`, a higher one than it had.
  void move(std::size_t segment, std::size_t place);

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // An end point; a removed one has the place kNone.
  struct Point {
    double x;
    double y;
    std::uint32_t segment;
    std::uint32_t place;
  };

  // A node covers the points [first, last) of the tree order; its left child follows it, and a
  // leaf has no right child. Its box is that of its points still in the index, and its least
  // place is at most the least of their places; an empty node has the least place kNone.
  struct Node {
    double min_x;
    double min_y;
    double max_x;
    double max_y;
    std::uint32_t least_place;
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t right;
    std::uint32_t parent;
  };

  struct Best {
    double distance;
    std::uint32_t place;
    std::uint32_t segment;
    double bound_sq;  // no point with a squared distance above this can tie or win
  };

  std::uint32_t build(std::uint32_t first, std::uint32_t last, std::uint32_t parent);
  bool refresh(Node& node);
  void refresh_from(std::uint32_t point);
  void search(std::uint32_t node, double x, double y, Best& best) const;

  std::vector<Point> points_;           // tree order
  std::vector<std::uint32_t> leaf_of_;  // tree order -> leaf
  std::vector<std::uint32_t> ends_of_;  // 2 * segment, 2 * segment + 1 -> its ends' tree order
  std::vector<Node> nodes_;
};

}  // namespace dxf
