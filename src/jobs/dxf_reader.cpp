#include "jobs/dxf_reader.h"

#include <algorithm>
#include <utility>

#include "app/number_text.h"

namespace dxf {

namespace {

// What a line read inside a group scan is.
struct CodeLine {
  bool ends_entity = false;
  const Group* group = nullptr;  // the group whose value line follows, if any
};

// The rule of the group scan: a code line is the end marker, the code of one of the kind's groups
// in one of its code forms, or neither. The first line after the name is tested against the end
// marker alone.
CodeLine classify(std::string_view line, const EntityKind& kind, bool first_line) {
  if (line == end_marker) return {.ends_entity = true};
  if (first_line) return {};
  for (const Group& group : kind.groups) {
    for (std::string_view spaces : kind.code_forms) {
      if (line.starts_with(spaces) && line.substr(spaces.size()) == group.code) {
        return {.group = &group};
      }
    }
  }
  return {};
}

// One past the highest slot that the kinds name.
std::size_t slot_count(std::span<const EntityKind> kinds) {
  std::size_t count = 0;
  for (const EntityKind& kind : kinds) {
    for (const Group& group : kind.groups) count = std::max(count, group.slot + 1);
    for (const Preset& preset : kind.presets) count = std::max(count, preset.slot + 1);
  }
  return count;
}

}  // namespace

Reader::Reader(std::istream& in, std::string file_name, std::span<const EntityKind> kinds,
               StopTest stop_test)
    : lines_(in, std::move(file_name)),
      kinds_(kinds),
      stop_test_(std::move(stop_test)),
      slots_(slot_count(kinds)) {}

std::optional<std::size_t> Reader::next() {
  while (!(stop_test_ && stop_test_())) {
    std::optional<std::string_view> line = lines_.next();
    if (!line) break;
    for (std::size_t place = 0; place < kinds_.size(); ++place) {
      if (*line == kinds_[place].name) {
        scan_groups(kinds_[place]);
        return place;
      }
    }
  }
  return std::nullopt;
}

void Reader::scan_groups(const EntityKind& kind) {
  for (const Preset& preset : kind.presets) slots_[preset.slot] = preset.text;
  bool first_line = true;
  while (std::optional<std::string_view> line = lines_.next()) {
    CodeLine code = classify(*line, kind, first_line);
    first_line = false;
    if (code.ends_entity) return;
    if (code.group) {
      std::optional<std::string_view> value = lines_.next();  // never examined as a code line
      if (!value) return;
      slots_[code.group->slot] = *value;
    }
  }
}

double Reader::value(std::size_t slot) const {
  return dot_tolerant_value(text(slot));
}

}  // namespace dxf
