#include "cli/environment.h"

#include <cstdlib>
#include <string_view>

#include "base/cp437.h"
#include "base/text.h"
#include "paf/dates.h"

namespace brisvane {
namespace {

// The longest time limit taken: a day.
constexpr int kMostSeconds = 86400;

// The variable's value; empty when it is unset.
std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// A whole number of seconds from 1 to kMostSeconds, digits only; 0 for any
// other text.
int Seconds(std::string_view text) {
  if (text.empty() || text.size() > 5) return 0;
  int seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds <= kMostSeconds ? seconds : 0;
}

// 'NAME: "VALUE" WHAT', the value shown as it can be.
std::string Refusal(const char* name, std::string_view value, const char* what) {
  return std::string(name) + ": \"" + PrintableText(value) + "\" " + what;
}

}  // namespace

bool ReadEnvironment(Environment& environment, std::string& refusal) {
  const std::string_view today = Variable("BRISVANE_TODAY");
  if (!today.empty() && !IsFixedToday(today)) {
    refusal = Refusal("BRISVANE_TODAY", today, "is not a date written MM-DD-YYYY");
    return false;
  }
  environment.today = today;
  const std::string_view encoding = Variable("BRISVANE_ENCODING");
  if (!encoding.empty() && !EncodingNamed(encoding, environment.fileUtf8)) {
    refusal = Refusal("BRISVANE_ENCODING", encoding, "is not cp437 or utf-8");
    return false;
  }
  const std::string_view limit = Variable("BRISVANE_PRINTER_TIMEOUT");
  if (!limit.empty()) {
    environment.printerTimeout = Seconds(limit);
    if (environment.printerTimeout == 0) {
      refusal = Refusal("BRISVANE_PRINTER_TIMEOUT", limit,
                        "is not a whole number of seconds from 1 to 86400");
      return false;
    }
  }
  environment.printer = Variable("BRISVANE_PRINTER");
  return true;
}

}  // namespace brisvane
