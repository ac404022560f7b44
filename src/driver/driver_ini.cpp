/*
 * Reads the driver's ini file into a DriverConfig: which backend serves each port base, and how
 * the simulated machine is set up. Loading gathers the whole file as text and hands it to the
 * parser, which classifies one line at a time; a section line changes the parse state, and an
 * entry line is applied according to that state. Helpers answer an empty string for success or a
 * description of the fault, and the first fault ends the parse with file name and line number.
 * Checks that span several keys or sections wait until the last line is read.
 */
#include "driver/driver_ini.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace driver {
namespace {

// The order must match DriverConfig::ports, because an index found here is used directly on that
// array.
constexpr std::array<std::string_view, 3> kPortSections{"$3BC", "$378", "$278"};
constexpr std::size_t kDefaultSimPort = 1;  // $378
constexpr std::string_view kSimSection = "sim";
constexpr std::string_view kPpdevPrefix = "/dev/parport";

// Answers a view into the caller's text, empty when there are only blanks. "\r" counts as a blank
// because the file is read in binary and split at "\n", which leaves it at the end of CRLF lines.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 can have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// One line of the file, comment and surrounding blanks removed.
struct Line {
  enum class Kind { Blank, Section, Entry };
  Kind kind = Kind::Blank;
  // Both views point into the text of the current line and become invalid when the next line is
  // read, so anything kept longer must be copied.
  std::string_view name;   // section name, or the key of an entry
  std::string_view value;  // the value of an entry
};

// Decides what a line is. Answers "" or what is wrong with it.
std::string classify_line(std::string_view text, Line& line) {
  // The first ";" starts the comment wherever it stands, even inside a value, so a trace path
  // cannot contain one. Without a ";" find answers npos and substr keeps the whole line.
  text = trim(text.substr(0, text.find(';')));
  line = {};
  if (text.empty()) return {};
  if (text.front() == '[') {
    // The first "]" must also be the last character: "[sim]x" and "[a]b]" are refused. A lone "["
    // fails the first test, so the size - 2 below cannot wrap around.
    if (text.back() != ']' || text.find(']') != text.size() - 1) {
      return "malformed section header " + quoted(text);
    }
    line = {Line::Kind::Section, trim(text.substr(1, text.size() - 2)), {}};
    return {};
  }
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) return "expected key=value, found " + quoted(text);
  // Splits at the first "=", so a value may itself contain "=". An empty value passes here and is
  // left to the key's parser.
  line = {Line::Kind::Entry, trim(text.substr(0, equals)), trim(text.substr(equals + 1))};
  if (line.name.empty()) return "missing key before '=' in " + quoted(text);
  return {};
}

// Splits "a,b,c" into exactly three trimmed items.
std::string split_three(std::string_view key, std::string_view value,
                        std::array<std::string_view, kAxisCount>& items) {
  std::size_t count = 0;
  while (true) {
    const auto comma = value.find(',');
    // Items past the third are counted but not stored, so "1,2,3,4" is reported as 4 values
    // without writing outside the array. In "5,,2" the middle item is empty but counts, and is
    // left for the number parser to refuse.
    if (count < items.size()) items[count] = trim(value.substr(0, comma));
    ++count;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  if (count != items.size()) {
    return std::string(key) + " needs 3 comma-separated values, found " + std::to_string(count);
  }
  return {};
}

// A data-bit value: a decimal 1..255.
bool parse_bit_value(std::string_view text, std::uint8_t& bits) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text such as "12x", and the range test catches numbers that fit
  // unsigned but not a data byte, such as 256. `bits` is written only after both pass.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 255) {
    return false;
  }
  bits = static_cast<std::uint8_t>(value);
  return true;
}

std::string parse_bit_values(std::string_view key, std::string_view value,
                             std::array<std::uint8_t, kAxisCount>& bits) {
  std::array<std::string_view, kAxisCount> items;
  if (std::string what = split_three(key, value, items); !what.empty()) return what;
  for (std::size_t a = 0; a < kAxisCount; ++a) {
    // Values are stored as they are parsed: in "8,x,2" the first axis already holds 8 when the
    // second fails. A failed parse therefore leaves a partly changed configuration.
    if (!parse_bit_value(items[a], bits[a])) {
      return "bad value " + quoted(items[a]) + " in " + std::string(key) +
             " (expected a data-bit value 1..255)";
    }
  }
  return {};
}

enum class Range { AboveZero, Any };

std::string parse_mm_values(std::string_view key, std::string_view value, Range range,
                            std::array<double, kAxisCount>& numbers) {
  std::array<std::string_view, kAxisCount> items;
  if (std::string what = split_three(key, value, items); !what.empty()) return what;
  for (std::size_t a = 0; a < kAxisCount; ++a) {
    const std::string_view text = items[a];
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars also accepts "inf" and "nan", hence the isfinite test. The decimal separator is
    // "." whatever the locale, as the comma separates the axes.
    const bool in_range = std::isfinite(number) && (range == Range::Any || number > 0);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !in_range) {
      return "bad value " + quoted(text) + " in " + std::string(key) +
             (range == Range::AboveZero ? " (expected a number above 0)" : " (expected a number)");
    }
    numbers[a] = number;
  }
  return {};
}

std::string parse_mode(std::string_view key, std::string_view value, SimConfig& sim) {
  if (iequals(value, "phase")) {
    sim.mode = SimMode::Phase;
  } else if (iequals(value, "stepdir")) {
    sim.mode = SimMode::StepDir;
  } else {
    return "bad value " + quoted(value) + " for " + std::string(key) +
           " (expected phase or stepdir)";
  }
  return {};
}

std::string parse_spindle(std::string_view key, std::string_view value, SimConfig& sim) {
  if (iequals(value, "control")) {
    // The word "control" stores a marker in place of a bit value; other texts must be a number
    // from 1 to 255.
    sim.spindle_bits = kSpindleOnControl;
    return {};
  }
  if (!parse_bit_value(value, sim.spindle_bits)) {
    return "bad value " + quoted(value) + " for " + std::string(key) +
           " (expected control or a data-bit value 1..255)";
  }
  return {};
}

using SimKeyParser = std::string (*)(std::string_view key, std::string_view value, SimConfig& sim);

// One row of the key table. The lambdas in it capture nothing, which lets them convert to the
// plain function pointer.
struct SimKey {
  std::string_view key;
  SimKeyParser parse;
};

// The keys of [sim]; their defaults are those of SimConfig.
constexpr std::array<SimKey, 8> kSimKeys{{
    {"mode", parse_mode},
    {"step_bits", [](std::string_view key, std::string_view value,
                     SimConfig& sim) { return parse_bit_values(key, value, sim.step_bits); }},
    {"dir_bits", [](std::string_view key, std::string_view value,
                    SimConfig& sim) { return parse_bit_values(key, value, sim.dir_bits); }},
    {"spindle", parse_spindle},
    {"steps_per_mm",
     [](std::string_view key, std::string_view value, SimConfig& sim) {
       return parse_mm_values(key, value, Range::AboveZero, sim.steps_per_mm);
     }},
    {"travel_mm",
     [](std::string_view key, std::string_view value, SimConfig& sim) {
       return parse_mm_values(key, value, Range::AboveZero, sim.travel_mm);
     }},
    {"start_mm",
     [](std::string_view key, std::string_view value, SimConfig& sim) {
       // A start position may be 0 or negative, unlike steps per mm and travel.
       return parse_mm_values(key, value, Range::Any, sim.start_mm);
     }},
    {"trace",
     [](std::string_view, std::string_view value, SimConfig& sim) {
       // Copied, because the view refers to the line buffer. Any text is accepted, and an empty
       // value clears the path.
       sim.trace_path = std::string(value);
       return std::string();
     }},
}};

bool is_ppdev_path(std::string_view value) {
  // Case matters here, unlike for the words sim and none. The size test refuses a bare
  // "/dev/parport", which the digit search below would accept, since an empty rest has no wrong
  // character.
  if (!value.starts_with(kPpdevPrefix) || value.size() == kPpdevPrefix.size()) return false;
  value.remove_prefix(kPpdevPrefix.size());
  return value.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string parse_backend(std::string_view value, BackendConfig& backend) {
  if (iequals(value, "sim")) {
    backend = {BackendKind::Sim, {}};
  } else if (iequals(value, "none")) {
    backend = {BackendKind::None, {}};
  } else if (is_ppdev_path(value)) {
    backend = {BackendKind::Ppdev, std::string(value)};
  } else {
    return "unknown backend " + quoted(value) + " (expected sim, none or /dev/parportN)";
  }
  return {};
}

// The section the following entries belong to.
struct Section {
  enum class Kind { None, Port, Sim };
  Kind kind = Kind::None;
  std::size_t port = 0;  // Port: index in kPortSections
};

// Changes `section` only when the name is known. A section may appear more than once; its later
// entries overwrite earlier ones.
std::string enter_section(std::string_view name, Section& section) {
  if (iequals(name, kSimSection)) {
    section = {Section::Kind::Sim, 0};
    return {};
  }
  for (std::size_t p = 0; p < kPortSections.size(); ++p) {
    if (iequals(name, kPortSections[p])) {
      section = {Section::Kind::Port, p};
      return {};
    }
  }
  return "unknown section [" + std::string(name) + "] (expected $3BC, $378, $278 or sim)";
}

// The [sim] keys whose products with steps_per_mm are positions in steps.
enum class MmKey { StepsPerMm, Travel, Start };
// Indexed by MmKey, so the order here must follow the enumerators; ParseState::mm_lines relies on
// the same order.
constexpr std::array<std::string_view, 3> kMmKeys{"steps_per_mm", "travel_mm", "start_mm"};

struct ParseState {
  Section section;
  std::array<bool, 3> named{};    // a backend= line named the base
  std::array<int, 3> mm_lines{};  // by MmKey: the line that last set the key, 0 = default
};

// Notes the line of an entry of [sim] that sets one of kMmKeys.
void note_mm_line(const Line& line, int number, ParseState& state) {
  if (state.section.kind != Section::Kind::Sim) return;
  for (std::size_t k = 0; k < kMmKeys.size(); ++k) {
    // A repeated key overwrites the number, matching the value, which also comes from its last
    // line.
    if (iequals(line.name, kMmKeys[k])) state.mm_lines[k] = number;
  }
}

// The shortest text that reads back as `value`.
std::string format_number(double value) {
  // 32 characters suffice: the shortest form of a double needs at most 24, as in
  // "-2.2250738585072014e-308", so the error code is not looked at.
  std::array<char, 32> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

// Every start and travel, in steps, within the machine's positions. On a fault answers the line
// that completed it (the later of the two keys' lines), with what is wrong.
std::string check_positions(const ParseState& state, const SimConfig& sim, int& number) {
  constexpr std::array<char, kAxisCount> kAxisLetters{'X', 'Y', 'Z'};
  constexpr auto kLimit = static_cast<double>(kPositionLimitSteps);
  for (const MmKey key : {MmKey::Start, MmKey::Travel}) {
    const auto& mm = key == MmKey::Start ? sim.start_mm : sim.travel_mm;
    for (std::size_t a = 0; a < kAxisCount; ++a) {
      // For example, 300 mm at 400 steps per mm gives 120000 steps. A product that overflows
      // becomes infinite and fails the limit test too; NaN cannot arise, since the parsers let
      // only finite factors through.
      const double steps = mm[a] * sim.steps_per_mm[a];
      if (std::fabs(steps) <= kLimit) continue;
      const auto k = static_cast<std::size_t>(key);
      number =
          std::max(state.mm_lines[k], state.mm_lines[static_cast<std::size_t>(MmKey::StepsPerMm)]);
      return std::string(kMmKeys[k]) + " " + format_number(mm[a]) + " of " + kAxisLetters[a] +
             " at steps_per_mm " + format_number(sim.steps_per_mm[a]) +
             " lies beyond the machine's positions (" + std::to_string(kPositionLimitSteps) +
             " steps either side of 0)";
    }
  }
  return {};
}

std::string apply_entry(const Line& line, ParseState& state, DriverConfig& config) {
  switch (state.section.kind) {
    case Section::Kind::None:
      return "entry " + quoted(line.name) + " before any section";
    case Section::Kind::Port:
      if (!iequals(line.name, "backend")) {
        return "unknown key " + quoted(line.name) + " in [" +
               std::string(kPortSections[state.section.port]) + "] (expected backend)";
      }
      // Set for any backend, none included, so that move_default_sim can tell a base the file
      // mentions from one left at its default.
      state.named[state.section.port] = true;
      return parse_backend(line.value, config.ports[state.section.port]);
    case Section::Kind::Sim:
      for (const SimKey& key : kSimKeys) {
        // Passes the table's spelling of the key, so messages show "step_bits" even if the file
        // says "STEP_BITS".
        if (iequals(line.name, key.key)) return key.parse(key.key, line.value, config.sim);
      }
      return "unknown key " + quoted(line.name) + " in [sim]";
  }
  return {};
}

// 0x378 gives the sim up when the file puts it on another base and says nothing of 0x378.
void move_default_sim(const ParseState& state, DriverConfig& config) {
  // A [$378] header without a backend entry does not count as named. With only "backend=sim" under
  // [$278], 0x378 becomes none; if [$378] also says sim, both bases keep it.
  if (state.named[kDefaultSimPort]) return;
  for (std::size_t p = 0; p < config.ports.size(); ++p) {
    if (p != kDefaultSimPort && state.named[p] && config.ports[p].kind == BackendKind::Sim) {
      config.ports[kDefaultSimPort] = {BackendKind::None, {}};
      return;
    }
  }
}

std::string located(const std::string& file_name, int number, const std::string& what) {
  return file_name + ":" + std::to_string(number) + ": " + what;
}

}  // namespace

bool parse_driver_ini(std::istream& in, const std::string& file_name, DriverConfig& config,
                      std::string& error) {
  // Starts from the defaults, so nothing from an earlier load survives. When the answer is false,
  // `config` may hold the entries read before the fault.
  config = DriverConfig{};
  ParseState state;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::string_view view = text;
    // Left in place, the mark would stand before the first "[" and the header would be taken for
    // an entry.
    if (number == 1 && view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);  // UTF-8 BOM
    Line line;
    std::string what = classify_line(view, line);
    if (what.empty() && line.kind == Line::Kind::Section)
      what = enter_section(line.name, state.section);
    if (what.empty() && line.kind == Line::Kind::Entry) {
      what = apply_entry(line, state, config);
      note_mm_line(line, number, state);
    }
    if (!what.empty()) {
      error = located(file_name, number, what);
      return false;
    }
  }
  int number = 0;
  // Waits for the end of the file because start_mm, travel_mm and steps_per_mm may come in any
  // order, and a later line may replace an earlier value. `number` is set only on a fault.
  if (std::string what = check_positions(state, config.sim, number); !what.empty()) {
    error = located(file_name, number, what);
    return false;
  }
  move_default_sim(state, config);
  return true;
}

// Answers 0 or an errno value. A missing file is no error and gives the defaults; a text the
// parser refuses gives EINVAL.
int load_driver_config(const std::string& program_folder, DriverConfig& config,
                       std::string& error) {
  const std::filesystem::path folder(program_folder);
  const std::string path = (folder / kIniFileName).string();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    // Saved at once, as the assignment below may allocate or free memory and so change errno.
    const int open_errno = errno;
    config = DriverConfig{};
    if (open_errno == ENOENT) return 0;
    error = "fopen " + path + ": " + std::strerror(open_errno);
    return open_errno;
  }
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  // Taken before fclose, which can overwrite errno. A read error returns before the parser runs
  // and leaves `config` as the caller passed it.
  const int read_errno = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (read_errno != 0) {
    error = "read " + path + ": " + std::strerror(read_errno);
    return read_errno;
  }
  std::istringstream in(text);
  if (!parse_driver_ini(in, path, config, error)) return EINVAL;
  std::string& trace = config.sim.trace_path;
  // A relative path is taken from the program's folder, not the current directory: "run.txt"
  // becomes a file beside the ini file. An empty path stays empty instead of turning into the
  // folder itself.
  if (!trace.empty() && std::filesystem::path(trace).is_relative()) {
    trace = (folder / trace).string();
  }
  return 0;
}

}  // namespace driver
