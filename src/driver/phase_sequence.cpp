/*
 * Translates winding patterns to places in the eight-step cycle and measures the shorter way round
 * between two places.
 */
#include "driver/phase_sequence.h"

namespace driver {
namespace {

constexpr std::array<std::int8_t, 16> make_index_of_pattern() {
  std::array<std::int8_t, 16> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < kHalfStepSequence.size(); ++i) {
    index[kHalfStepSequence[i]] = static_cast<std::int8_t>(i);
  }
  return index;
}

constexpr std::array<std::int8_t, 16> kIndexOfPattern = make_index_of_pattern();
constexpr int kSequenceLength = static_cast<int>(kHalfStepSequence.size());

}  // namespace

int sequence_index(std::uint8_t pattern) {
  return pattern < kIndexOfPattern.size() ? kIndexOfPattern[pattern] : -1;
}

std::optional<int> half_steps_between(int from, int to) {
  // Adding the length keeps the dividend positive for indices 0..7. From 7 to 0 gives 1; from 0 to
  // 7 gives 7, folded to -1 below.
  int distance = (to - from + kSequenceLength) % kSequenceLength;   // 0..7 forward
  if (distance > kSequenceLength / 2) distance -= kSequenceLength;  // -3..4
  if (distance < -2 || distance > 2) return std::nullopt;
  return distance;
}

}  // namespace driver
