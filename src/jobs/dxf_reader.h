// The DXF reader of the DXF jobs, the drilling job and the DXF preview: entities found by their
// exact name line wherever they stand (there are no sections), and the group scan that feeds the
// value slots of a run. Only the line and the entity at hand are held.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/dxf_line_reader.h"

namespace dxf {

// The line that ends an entity's group scan: two spaces and a zero.
inline constexpr std::string_view end_marker = "  0";

// The forms in which a group code line may be written: the leading spaces before the code.
using CodeForms = std::span<const std::string_view>;
inline constexpr std::string_view one_or_two_spaces[] = {" ", "  "};  // " 10" and "  10"
inline constexpr std::string_view one_space[] = {" "};                // " 10" alone

// A group that an entity kind reads: its code as written after the spaces ("10"), and the value
// slot that the value line after it feeds.
struct Group {
  std::string_view code;
  std::size_t slot;
};

// A slot that an entity kind sets to a text at its start, before its group scan.
struct Preset {
  std::size_t slot;
  std::string_view text;
};

// An entity kind as a reader knows it. Several kinds (and several groups) may feed one slot.
struct EntityKind {
  std::string_view name;  // the whole name line, exact in case and spaces: "LINE"
  CodeForms code_forms;   // how the codes of its groups may be written
  std::vector<Group> groups;
  std::vector<Preset> presets = {};
};

// Reads the entities of one run (a job, a preview pass) from a stream. The value slots live as
// long as the reader: one text per slot, empty at the start, each keeping its text across
// entities and entity kinds until a group feeds it again.
class Reader {
 public:
  // Answers whether the run is to stop; asked before every line of the file loop, never inside
  // an entity's group scan.
  using StopTest = std::function<bool()>;

  // Reads `in` (see LineReader; `file_name` names it in messages) for the entity kinds of
  // `kinds`, which must outlive the reader; an empty `stop_test` never stops. Raises
  // vcl::EInOutError when the stream has already failed.
  Reader(std::istream& in, std::string file_name, std::span<const EntityKind> kinds,
         StopTest stop_test = {});

  // Reads on to the next entity and through its group scan: answers the entity's place in
  // `kinds`, with the slots fed by its groups, or none at the end of the input or when the stop
  // test answered true. The end of the input inside a group scan ends that entity there, with
  // its slots as read so far; the call after it answers none. Raises vcl::EInOutError naming the
  // file and the line on a read error of the stream.
  std::optional<std::size_t> next();

  // The text of a slot of the kinds' groups and presets.
  const std::string& text(std::size_t slot) const { return slots_.at(slot); }

  // The slot's text through the dot-tolerant conversion; raises vcl::EConvertError for an empty
  // text or one that is no number.
  double value(std::size_t slot) const;

 private:
  void scan_groups(const EntityKind& kind);

  LineReader lines_;
  std::span<const EntityKind> kinds_;
  StopTest stop_test_;
  std::vector<std::string> slots_;
};

}  // namespace dxf
