// The batch mode's print queue: --output lp:QUEUE, lp: and lp-raw:QUEUE
// hand the run to a stand-in lp as one job, a PDF (with the paper, the
// title, no page group) or the printer's bytes with -o raw; an lp that
// fails is a message on standard error and status 1.
#include "cli/batch_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/cmdline.h"
#include "testsupport/guards.h"
#include "testsupport/pdf_reader.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/standin_lp.h"

namespace brisvane {
namespace {

const std::string kSample = BRISVANE_BINARY_DIR "/sample";

// Runs the batch mode in this process. The fixed date keeps the worksheets of separate runs alike,
// so that their bytes can be compared.
int Batch(const std::vector<std::string>& arguments) {
  std::vector<std::string> line = {"--worksheet"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  Environment environment;
  environment.today = "03-09-1996";
  return RunBatch(ParseCommandLine(line), environment);
}

TEST(BatchPrintQueue, TheRunIsOneJobOfTheQueuesKind) {
  // The paper expected in the PDF jobs' calls, media=A4, comes from this setting; the raw job
  // names no paper.
  EnvGuard paper("PAPERSIZE", "a4");
  ScratchDir scratch;
  // The same two RINs written to a file as printer bytes: the reference for the raw job's content
  // and for the PDF's page count.
  ASSERT_EQ(Batch({"--printer", "--output", scratch.File("printer"), kSample, "1", "5"}), 0);
  const std::string bytes = scratch.Read("printer");
  struct Case {
    const char* output;
    const char* calls;
    bool pdf;
  };
  const std::string title = "|-t|Worksheet for Konrad Emil BRÄNDLI Sr";
  for (const Case& c :
       {Case{"lp:office", "|-d|office|-t|Worksheet for Konrad Emil BRÄNDLI Sr|-o|media=A4|-o|document-format=application/pdf\n", true},
        Case{"lp:", "|-t|Worksheet for Konrad Emil BRÄNDLI Sr|-o|media=A4|-o|document-format=application/pdf\n", true},
        Case{"lp-raw:dotmatrix", "|-d|dotmatrix|-t|Worksheet for Konrad Emil BRÄNDLI Sr|-o|raw\n", false}}) {
    SCOPED_TRACE(c.output);
    StandInLp lp;
    // No --printer is given here: RunBatch turns it on itself for an output that names a queue.
    EXPECT_EQ(Batch({"--output", c.output, kSample, "1", "5"}), 0);
    EXPECT_EQ(lp.scratch.Read("calls"), c.calls);
    std::string job = lp.scratch.Read("jobs");
    // Stops the test before the subtraction below could wrap around on an empty or very short job.
    ASSERT_GT(job.size(), 6u);
    job.resize(job.size() - 6);  // "<end>\n"
    if (!c.pdf) {
      EXPECT_EQ(job, bytes);
      continue;
    }
    ASSERT_EQ(job.substr(0, 5), "%PDF-");
    EXPECT_EQ(job.find("/Transparency"), std::string::npos);
    lp.scratch.Write("job.pdf", job);
    // Each form feed in the reference bytes ends a page, so their number is the number of pages.
    EXPECT_EQ(PdfInfo(lp.scratch.File("job.pdf"), "Pages"),
              std::to_string(std::count(bytes.begin(), bytes.end(), '\f')));
    // One outline entry for each worksheet, RINs 1 and 5.
    EXPECT_EQ(PdfOutline(lp.scratch.File("job.pdf")).size(), 2u);
  }
}

TEST(BatchPrintQueue, AFailingOrMissingLpIsAMessageAndStatusOne) {
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "failing");
    StandInLp lp;
    lp.scratch.Write("fail", "1\n");
    ScratchDir empty;
    EnvGuard path("PATH", missing ? empty.path.c_str() : std::getenv("PATH"));
    testing::internal::CaptureStderr();
    const int status = Batch({"--output", "lp:office", kSample, "1"});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, missing ? "brisvane: lp: not found (print queue lp:office)\n"
                            : "brisvane: stand-in lp (print queue lp:office)\n");
  }
}

// The colon is part of the prefix, and the prefix must come first: "lp" alone is a file name, and
// a path such as "./lp:office" reaches a file whose name looks like a queue.
TEST(BatchPrintQueue, OnlyTheQueuesNamesAreQueues) {
  EXPECT_TRUE(NamesPrintQueue("lp:"));
  EXPECT_TRUE(NamesPrintQueue("lp:office"));
  EXPECT_TRUE(NamesPrintQueue("lp-raw:"));
  EXPECT_FALSE(NamesPrintQueue("lp"));
  EXPECT_FALSE(NamesPrintQueue("./lp:office"));
  EXPECT_FALSE(NamesPrintQueue("out.prn"));
}

}  // namespace
}  // namespace brisvane
