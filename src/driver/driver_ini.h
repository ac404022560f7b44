// "lptdrv.ini", the driver's settings beside the program:
//
//   [$378]                 ; one section per port base: $3BC, $378, $278
//   backend=sim            ; sim | /dev/parportN | none
//   [sim]
//   mode=phase             ; phase | stepdir
//   step_bits=8,2,128      ; Step/Dir wiring (data-bit values of X, Y, Z)
//   dir_bits=16,4,1
//   spindle=control        ; Step/Dir mode: control | a data-bit value (phase mode: D7)
//   steps_per_mm=400,400,400
//   travel_mm=150,150,50
//   start_mm=5,5,5
//   trace=                 ; a CSV file: one line per motor step and spindle change
//
// ';' starts a comment; section names, keys and words are case-insensitive. A base keeps its
// default (0x378 the sim, the others none) unless a `backend=` line names it; naming the sim for
// another base takes it away from 0x378 unless 0x378 is named too.
#pragma once

#include <istream>
#include <string>

#include "driver/driver_config.h"

namespace driver {

inline constexpr char kIniFileName[] = "lptdrv.ini";

// Reads the settings text from `in` into `config`, starting from the defaults. On the first
// malformed line answers false, with `error` = "<file_name>:<line>: <what is wrong>"; so too
// for a start_mm or travel_mm whose steps lie beyond kPositionLimitSteps, naming the later of
// its line and the steps_per_mm line.
bool parse_driver_ini(std::istream& in, const std::string& file_name, DriverConfig& config,
                      std::string& error);

// Reads <program_folder>/lptdrv.ini into `config`, or the defaults when there is no such file;
// a relative trace path is taken from the program folder. Answers 0; EINVAL for a malformed
// file, or the errno of a file that is there but cannot be read, with `error` saying what.
int load_driver_config(const std::string& program_folder, DriverConfig& config, std::string& error);

}  // namespace driver
