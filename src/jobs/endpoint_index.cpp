#include "jobs/endpoint_index.h"

#include <algorithm>
#include <limits>

namespace dxf {

namespace {

constexpr std::uint32_t kLeafPoints = 8;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The squared distance above which no point can have a distance_xy equal to or below
// `distance`. The squares of the search are computed apart from distance_xy; the relative and
// absolute slack covers their rounding by far (a few units in the last place), so that a point
// that could tie is always looked at and then decided by distance_xy itself.
double bound_sq(double distance) {
  return distance * distance * (1 + 1e-9) + 1e-300;
}

// The squared distance from (x, y) to the nearest point of the box, at most that of any point
// in it (up to rounding, see bound_sq).
template <class Box>
double box_distance_sq(const Box& box, double x, double y) {
  const double dx = std::max({box.min_x - x, 0.0, x - box.max_x});
  const double dy = std::max({box.min_y - y, 0.0, y - box.max_y});
  return dx * dx + dy * dy;
}

}  // namespace

EndpointIndex::EndpointIndex(const std::vector<LineSegment>& segments) {
  const auto count = static_cast<std::uint32_t>(segments.size());
  points_.reserve(2 * std::size_t{count});
  for (std::uint32_t s = 0; s < count; ++s) {
    points_.push_back(Point{segments[s].x1, segments[s].y1, s, s});
    points_.push_back(Point{segments[s].x2, segments[s].y2, s, s});
  }
  const auto total = static_cast<std::uint32_t>(points_.size());
  leaf_of_.resize(total);
  nodes_.reserve(4 * (total / kLeafPoints + 1));
  if (total != 0) build(0, total, kNone);
  ends_of_.resize(total);
  std::vector<bool> first_found(count);
  for (std::uint32_t t = 0; t < total; ++t) {
    const std::uint32_t s = points_[t].segment;
    ends_of_[2 * s + (first_found[s] ? 1 : 0)] = t;
    first_found[s] = true;
  }
}

// Splits the points at the median of the wider side of their box.
std::uint32_t EndpointIndex::build(std::uint32_t first, std::uint32_t last, std::uint32_t parent) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back(
      Node{kInfinity, kInfinity, -kInfinity, -kInfinity, kNone, first, last, kNone, parent});
  refresh(nodes_[index]);  // with no right child yet: the box of all its points
  const auto begin = points_.begin() + first;
  const auto end = points_.begin() + last;
  if (last - first <= kLeafPoints) {
    std::fill(leaf_of_.begin() + first, leaf_of_.begin() + last, index);
    return index;
  }
  const Node& node = nodes_[index];
  const bool by_x = node.max_x - node.min_x >= node.max_y - node.min_y;
  const std::uint32_t middle = first + (last - first) / 2;
  std::nth_element(begin, points_.begin() + middle, end,
                   [by_x](const Point& a, const Point& b) { return by_x ? a.x < b.x : a.y < b.y; });
  build(first, middle, index);
  const std::uint32_t right = build(middle, last, index);
  nodes_[index].right = right;
  return index;
}

// Recomputes the node from its points (a leaf) or its children; answers whether it changed.
bool EndpointIndex::refresh(Node& node) {
  Node fresh = node;
  fresh.min_x = fresh.min_y = kInfinity;
  fresh.max_x = fresh.max_y = -kInfinity;
  fresh.least_place = kNone;
  const auto add_box = [&fresh](double min_x, double min_y, double max_x, double max_y) {
    fresh.min_x = std::min(fresh.min_x, min_x);
    fresh.min_y = std::min(fresh.min_y, min_y);
    fresh.max_x = std::max(fresh.max_x, max_x);
    fresh.max_y = std::max(fresh.max_y, max_y);
  };
  if (node.right == kNone) {
    for (std::uint32_t t = node.first; t < node.last; ++t) {
      const Point& p = points_[t];
      if (p.place == kNone) continue;
      add_box(p.x, p.y, p.x, p.y);
      fresh.least_place = std::min(fresh.least_place, p.place);
    }
  } else {
    for (const Node* child : {&node + 1, &nodes_[node.right]}) {
      if (child->least_place == kNone) continue;
      add_box(child->min_x, child->min_y, child->max_x, child->max_y);
      fresh.least_place = std::min(fresh.least_place, child->least_place);
    }
  }
  const bool changed = fresh.least_place != node.least_place || fresh.min_x != node.min_x ||
                       fresh.min_y != node.min_y || fresh.max_x != node.max_x ||
                       fresh.max_y != node.max_y;
  node = fresh;
  return changed;
}

// Refreshes the leaf of the point and its ancestors, as far as anything changes.
void EndpointIndex::refresh_from(std::uint32_t point) {
  std::uint32_t index = leaf_of_[point];
  while (index != kNone && refresh(nodes_[index])) index = nodes_[index].parent;
}

void EndpointIndex::remove(std::size_t segment) {
  for (const std::uint32_t point : {ends_of_[2 * segment], ends_of_[2 * segment + 1]}) {
    points_[point].place = kNone;
    refresh_from(point);
  }
}

// A segment of the tour only ever moves to a higher place, so the least places of the nodes
// above it stay lower bounds, which is all that the search needs of them; the next refresh of a
// node makes its least place exact again.
void EndpointIndex::move(std::size_t segment, std::size_t place) {
  const auto new_place = static_cast<std::uint32_t>(place);
  for (const std::uint32_t point : {ends_of_[2 * segment], ends_of_[2 * segment + 1]}) {
    points_[point].place = new_place;
  }
}

// Visits the nearer child first. A node is passed over when it holds no point, when all its
// points lie farther than the best, or when the best lies at distance 0 and all its points are
// in higher places.
void EndpointIndex::search(std::uint32_t index, double x, double y, Best& best) const {
  const Node& node = nodes_[index];
  if (node.right == kNone) {
    for (std::uint32_t t = node.first; t < node.last; ++t) {
      const Point& p = points_[t];
      if (p.place == kNone) continue;
      const double dx = x - p.x;
      const double dy = y - p.y;
      if (dx * dx + dy * dy > best.bound_sq) continue;
      const double distance = distance_xy(x, y, p.x, p.y);
      if (distance < best.distance || (distance == best.distance && p.place < best.place)) {
        best = Best{distance, p.place, p.segment, bound_sq(distance)};
      }
    }
    return;
  }
  std::uint32_t near = index + 1;
  std::uint32_t far = node.right;
  double near_sq = box_distance_sq(nodes_[near], x, y);
  double far_sq = box_distance_sq(nodes_[far], x, y);
  if (far_sq < near_sq ||
      (far_sq == near_sq && nodes_[far].least_place < nodes_[near].least_place)) {
    std::swap(near, far);
    std::swap(near_sq, far_sq);
  }
  for (const auto& [child, child_sq] : {std::pair{near, near_sq}, std::pair{far, far_sq}}) {
    const Node& c = nodes_[child];
    if (c.least_place == kNone || child_sq > best.bound_sq) continue;
    if (best.distance == 0 && c.least_place > best.place) continue;
    search(child, x, y, best);
  }
}

std::size_t EndpointIndex::nearest(double x, double y) const {
  if (nodes_.empty() || nodes_[0].least_place == kNone) return SIZE_MAX;
  Best best{kInfinity, kNone, kNone, kInfinity};
  search(0, x, y, best);
  return best.segment;
}

}  // namespace dxf
