// Test helpers: an environment variable set for one test and put back
// afterwards, and the error number a failing action throws.
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "base/runerror.h"

namespace brisvane {

// Sets (or, with nullptr, clears) an environment variable for the life of
// the guard; the old value comes back at the end.
struct EnvGuard {
  std::string name;
  std::optional<std::string> old;
  EnvGuard(std::string variable, const char* value) : name(std::move(variable)) {
    if (const char* current = std::getenv(name.c_str())) old = current;
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;
  ~EnvGuard() {
    if (old) {
      setenv(name.c_str(), old->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
};

// The number of the RunError that `action` throws, 0 when it throws none.
inline int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.number;
  }
  return 0;
}

}  // namespace brisvane
