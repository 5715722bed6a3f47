// Test support only: a stand-in for the print queue's `lp` command.
#pragma once

#include <sys/stat.h>

#include <string>

#include "testsupport/guards.h"
#include "testsupport/scratch_dir.h"

namespace brisvane {

// A stand-in for the print queue's `lp` command, first on PATH: each call
// adds its arguments (one line, "|" before each) to `calls` and its input
// to `jobs`, each job followed by "<end>". While the file `fail` holds a
// number above 0 a call counts it down and fails; with `skip` present a
// call exits at once, reading nothing.
struct StandInLp {
  ScratchDir scratch;
  EnvGuard path{"PATH", (scratch.path + ":/usr/bin:/bin").c_str()};
  StandInLp() {
    scratch.Write("lp",
                  "#!/bin/sh\n"
                  "d=" + scratch.path + "\n"
                  "[ -e \"$d/skip\" ] && exit 0\n"
                  "line=''; for a in \"$@\"; do line=\"$line|$a\"; done\n"
                  "echo \"$line\" >>\"$d/calls\"\n"
                  "cat >>\"$d/jobs\"; echo '<end>' >>\"$d/jobs\"\n"
                  "echo 'request id is stand-in-1'; echo 'stand-in lp' >&2\n"
                  "n=$(cat \"$d/fail\" 2>/dev/null || echo 0)\n"
                  "if [ \"$n\" -gt 0 ]; then echo $((n - 1)) >\"$d/fail\"; exit 1; fi\n"
                  "exit 0\n");
    chmod(scratch.File("lp").c_str(), 0755);
  }
};

}  // namespace brisvane
