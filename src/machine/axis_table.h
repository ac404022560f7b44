// Tables indexed as the machine logic indexes them: from `first` to `last` inclusive
// (axes 1..3 = X, Y, Z; phases 1..8; pin numbers 0..9).
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>

template <class T, int first, int last>
class IndexedTable {
 public:
  constexpr IndexedTable() = default;
  constexpr IndexedTable(std::initializer_list<T> values) {
    std::size_t i = 0;
    for (const T& v : values) items_[i++] = v;
  }
  constexpr T& operator[](int index) {
    assert(index >= first && index <= last);
    return items_[static_cast<std::size_t>(index - first)];
  }
  constexpr const T& operator[](int index) const {
    assert(index >= first && index <= last);
    return items_[static_cast<std::size_t>(index - first)];
  }

 private:
  std::array<T, static_cast<std::size_t>(last - first + 1)> items_{};
};

template <class T>
using AxisTable = IndexedTable<T, 1, 3>;

inline constexpr int kAxisX = 1;
inline constexpr int kAxisY = 2;
inline constexpr int kAxisZ = 3;
