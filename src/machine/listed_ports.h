// The ports of the settings page's port list, in the order they are listed.
#pragma once

#include <array>
#include <cstdint>

#include "port/LPTIO.h"

struct ListedPort {
  std::uint8_t code;  // port code, register offset 0
  const char* label;  // its text in ComboBox1
};

inline constexpr std::array<ListedPort, 3> kListedPorts = {
    {{LptCode1, "$3BC"}, {LptCode2, "$378"}, {LptCode3, "$278"}}};

// The port that any other text of ComboBox1 chooses.
inline constexpr std::uint8_t kUnlistedPortCode = LptCode3;
