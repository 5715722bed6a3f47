// The printer as the system's print queue: each job is handed to the `lp`
// command on its standard input, started directly (never through a shell),
// its standard output going nowhere; it must finish within the printer's
// time limit.
#pragma once

#include <functional>
#include <string>

namespace brisvane {

struct Console;

// A print queue job as it is handed over: the document and what lp is told
// of it.
struct PrintJob {
  std::string document;                    // the printer's bytes, or the PDF of them
  std::string title = "Brisvane worksheet";  // lp -t
  std::string media;                       // lp -o media=, the PDF's paper; empty: none
  bool utf8 = false;                       // the printer's text is UTF-8, not code page 437
};

// Makes a job's printer bytes into the document handed over (in place) and
// names it; `pdf` says whether the queue takes PDF (lp:) or the printer's
// bytes (lp-raw:), which stay as they are.
using PrintJobRender = std::function<void(PrintJob& job, bool pdf)>;

// A print queue and the job being made for it.
struct PrintQueue {
  std::string name;       // as the printer is named ("lp:QUEUE"), for its failures
  std::string queue;      // its name; empty: the default queue
  bool pdf = true;        // its jobs as PDF (lp:), else raw (lp-raw:)
  bool jobOpen = false;   // a job is being made (in the port's `job`)
  bool jobHeld = false;   // worksheets join it until it is released
  PrintJobRender render;  // none: the bytes as they are, untitled
};

// Hands `job` to lp: "-d QUEUE" for a named queue, the title (-t); for a
// PDF (a queue of PDF jobs whose render makes them) the paper, when known,
// and the document format; for the printer's bytes "-o raw", so that the
// queue passes them to the printer untouched. Throws error 24, with lp's own reason when
// it gave one, when lp cannot be started, does not take the whole job,
// fails, or does not finish within `timeLimit` seconds (it is killed then).
void SubmitJob(Console& console, const PrintQueue& queue, int timeLimit, const PrintJob& job);

}  // namespace brisvane
