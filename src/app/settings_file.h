// The keys of "cfg.ini" (section SOME), in the order the settings load reads them.
#pragma once

#include <array>
#include <cstdint>

namespace settings_file {

inline constexpr const char* kFileName = "cfg.ini";
inline constexpr const char* kSection = "SOME";
inline constexpr const char* kMissingText = "Фай конфигурации отсутствует";

struct RealKey {
  const char* key;
  double read_default;
};
struct IntegerKey {
  const char* key;
  std::int32_t read_default;
};

inline constexpr std::array<RealKey, 3> kStepsPerMm = {{{"itx", 400}, {"ity", 400}, {"itz", 400}}};
inline constexpr std::array<IntegerKey, 3> kTravel = {
    {{"x_gab", 100}, {"y_gab", 100}, {"z_gab", 100}}};
inline constexpr std::array<RealKey, 3> kBacklash = {{{"ly_x", 0}, {"ly_y", 0}, {"ly_z", 0}}};
// The options, in the order of the check boxes CheckBox20, 18, 12, 19, 16; read default 0.
inline constexpr std::array<const char*, 5> kOptions = {"st/dir", "konech", "ful_st", "gab",
                                                        "off_move"};

// Pin numbers (only read). Pin 9 for a missing zstep: D7, the one pin that no other default
// output uses and that the motors-off byte 0x70 does not pulse.
inline constexpr IntegerKey kSpindlePin = {"sp", 1};
inline constexpr std::array<IntegerKey, 3> kStepPins = {{{"xstep", 5}, {"ystep", 3}, {"zstep", 9}}};
inline constexpr std::array<IntegerKey, 3> kDirPins = {{{"xdir", 6}, {"ydir", 4}, {"zdir", 2}}};
inline constexpr int kLowestPin = 0;
inline constexpr int kHighestPin = 9;

// The table scale for a table size, pixels per mm of the 2000-pixel picture; 0 for a size of
// 0 or less (no picture scale exists for it).
std::int32_t table_scale_for(std::int32_t larger_size_mm);

}  // namespace settings_file
