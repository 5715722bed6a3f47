// The start's reading of the environment: every variable the program takes
// (base/environment.h), read here and nowhere else, and checked, so that a
// value that is not one is refused before anything is done.
#pragma once

#include <string>

#include "base/environment.h"

namespace brisvane {

// Reads BRISVANE_TODAY, BRISVANE_PRINTER, BRISVANE_PRINTER_TIMEOUT and
// BRISVANE_ENCODING into `environment`. A variable that is unset or empty
// keeps its default. False, with `refusal` the message to give (the
// variable's name first: 'BRISVANE_TODAY: "2x" is not a date written
// MM-DD-YYYY'), for a value that is malformed: a date that is not a real
// one written MM-DD-YYYY, a time limit that is not a whole number of
// seconds from 1 to 86400, an encoding other than cp437 and utf-8.
bool ReadEnvironment(Environment& environment, std::string& refusal);

}  // namespace brisvane
