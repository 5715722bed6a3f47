/*
 * Pins down which values ReadEnvironment takes, the exact text of its refusals and the fields it
 * fills. The first test runs a table of single variables; the second sets all four at once, reads
 * the fields back, then reads again with two of them changed. Both work on the real process
 * environment through EnvGuard objects, so the order in which the guards are made matters.
 */
#include "cli/environment.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/guards.h"

namespace brisvane {
namespace {

// Each variable alone: what is taken, or the refusal with its name.
TEST(ReadEnvironment, TakesWellFormedValuesAndRefusesTheOthersByName) {
  struct Case {
    const char* name;
    const char* value;     // nullptr: unset
    const char* refusal;   // "": taken
  };
  // The rows sit at the edges of each rule: 02-30-1996 has the right form but is no real day,
  // 86400 is taken and 86401 refused, and an encoding may have another spelling (UTF8, IBM437) but
  // no leading blank.
  const Case cases[] = {
      {"BRISVANE_TODAY", nullptr, ""},
      {"BRISVANE_TODAY", "", ""},
      {"BRISVANE_TODAY", "03-09-1996", ""},
      {"BRISVANE_TODAY", "02-30-1996", "BRISVANE_TODAY: \"02-30-1996\" is not a date written MM-DD-YYYY"},
      {"BRISVANE_TODAY", "1996-03-09", "BRISVANE_TODAY: \"1996-03-09\" is not a date written MM-DD-YYYY"},
      {"BRISVANE_ENCODING", "utf-8", ""},
      {"BRISVANE_ENCODING", "UTF8", ""},
      {"BRISVANE_ENCODING", "IBM437", ""},
      {"BRISVANE_ENCODING", "latin1", "BRISVANE_ENCODING: \"latin1\" is not cp437 or utf-8"},
      {"BRISVANE_ENCODING", " utf-8", "BRISVANE_ENCODING: \" utf-8\" is not cp437 or utf-8"},
      {"BRISVANE_PRINTER_TIMEOUT", "", ""},
      {"BRISVANE_PRINTER_TIMEOUT", "2", ""},
      {"BRISVANE_PRINTER_TIMEOUT", "86400", ""},
      {"BRISVANE_PRINTER_TIMEOUT", "2x",
       "BRISVANE_PRINTER_TIMEOUT: \"2x\" is not a whole number of seconds from 1 to 86400"},
      {"BRISVANE_PRINTER_TIMEOUT", "0",
       "BRISVANE_PRINTER_TIMEOUT: \"0\" is not a whole number of seconds from 1 to 86400"},
      {"BRISVANE_PRINTER_TIMEOUT", "-5",
       "BRISVANE_PRINTER_TIMEOUT: \"-5\" is not a whole number of seconds from 1 to 86400"},
      {"BRISVANE_PRINTER_TIMEOUT", "86401",
       "BRISVANE_PRINTER_TIMEOUT: \"86401\" is not a whole number of seconds from 1 to 86400"},
      {"BRISVANE_PRINTER", "lp:office", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + (c.value ? c.value : "(unset)"));
    // All four are cleared first, so that a value set outside the test cannot add a refusal of its
    // own. The case's guard comes last, or the clearing of the same name would undo it.
    EnvGuard today("BRISVANE_TODAY", nullptr);
    EnvGuard encoding("BRISVANE_ENCODING", nullptr);
    EnvGuard limit("BRISVANE_PRINTER_TIMEOUT", nullptr);
    EnvGuard printer("BRISVANE_PRINTER", nullptr);
    EnvGuard variable(c.name, c.value);
    Environment environment;
    std::string refusal;
    EXPECT_EQ(ReadEnvironment(environment, refusal), *c.refusal == '\0');
    EXPECT_EQ(refusal, c.refusal);
  }
}

TEST(ReadEnvironment, KeepsWhatItTook) {
  EnvGuard today("BRISVANE_TODAY", "03-09-1996");
  EnvGuard encoding("BRISVANE_ENCODING", "utf-8");
  EnvGuard limit("BRISVANE_PRINTER_TIMEOUT", "2");
  EnvGuard printer("BRISVANE_PRINTER", "lp:office");
  Environment environment;
  std::string refusal;
  ASSERT_TRUE(ReadEnvironment(environment, refusal)) << refusal;
  EXPECT_EQ(environment.today, "03-09-1996");
  EXPECT_TRUE(environment.fileUtf8);
  EXPECT_EQ(environment.printerTimeout, 2);
  EXPECT_EQ(environment.printer, "lp:office");

  EnvGuard noEncoding("BRISVANE_ENCODING", "cp437");
  // An empty date counts as unset: it is not refused, and `today` stays empty.
  EnvGuard noDate("BRISVANE_TODAY", "");
  Environment defaults;
  ASSERT_TRUE(ReadEnvironment(defaults, refusal));
  EXPECT_FALSE(defaults.fileUtf8);
  EXPECT_EQ(defaults.today, "");
}

}  // namespace
}  // namespace brisvane
