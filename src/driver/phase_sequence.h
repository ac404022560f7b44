// The half-step sequence of the latched phase drivers, and the distance between two patterns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace driver {

// Winding patterns on D0..D3, one per half step (# = winding on):
//
//   half step  1   2   3   4   5   6   7   8
//   D0         #   #   .   .   .   .   .   #
//   D1         .   #   #   #   .   .   .   .
//   D2         .   .   .   #   #   #   .   .
//   D3         .   .   .   .   .   #   #   #
//   pattern    1   3   2   6   4  12   8   9
//
// The index into kHalfStepSequence is the half step - 1. Odd half steps hold one winding (full
// steps), even ones two (the half steps between).
inline constexpr std::array<std::uint8_t, 8> kHalfStepSequence{1, 3, 2, 6, 4, 12, 8, 9};

// Index of `pattern` (0..15) in kHalfStepSequence, or -1 when the sequence has no such pattern.
int sequence_index(std::uint8_t pattern);

// Signed half steps a rotor at index `from` makes when index `to` is energised: 0, +-1 or +-2;
// nullopt when the jump is 3 or 4 half steps, whose direction the rotor cannot tell.
std::optional<int> half_steps_between(int from, int to);

}  // namespace driver
