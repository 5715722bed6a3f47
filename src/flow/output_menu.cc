#include "flow/output_menu.h"

#include "base/text.h"
#include "base/runerror.h"
#include "files/dos_paths.h"
#include "files/replacement.h"
#include "files/write_gate.h"
#include "paf/records.h"

namespace brisvane {

std::string OutputMenuTitle() { return " What is the location of the output?"; }

std::vector<std::string> OutputMenuItems() {
  return FiveItemList("1.  Screen", "2.  Printer", "3.  File", "4.  Change directory");
}

FlowState RunOutputMenu(Program& program) {
  switch (ShowFiveItemMenu(program, OutputMenuTitle(), 11, 38, OutputMenuItems())) {
    case 5: return FlowState::kExit;
    case 1:
      program.settings.outputTarget = OutputTarget::kScreen;
      return FlowState::kStartMenu;
    case 2: return FlowState::kPrinterSetup;
    case 3: return FlowState::kOutputFilePrompt;
    default: return FlowState::kLocationMenu;
  }
}

namespace {

void StoreOutputFile(Program& program, const std::string& name) {
  program.settings.outputFile = UpperAZ(TrimRight(name));
  program.outputFileChosen = true;
}

}  // namespace

FlowState RunOutputFilePrompt(Program& program) {
  Screen& screen = program.console.screen;
  program.settings.outputTarget = OutputTarget::kFile;
  std::string name = AskLine(program, 18, 15, "Location and name of file: ");
  // A line of blanks would name no file at all: it takes the default too.
  if (TrimRight(name).empty()) name = program.databaseDir + "PRINT.DAT";

  // Names the worksheets must not go to: a wild card would make the
  // overwrite question delete files it does not name, the database files
  // are never written, and a directory takes no worksheet. The write gate
  // judges the name as it will judge the worksheet's own open.
  const WriteGate gate = DatabaseWriteGate(program.databaseDir, program.gedcomFile);
  OutputNode node = OutputNode::kNew;
  try {
    node = JudgeOutput(gate, name);
  } catch (const RunError&) {
    // A name that cannot be looked up fails when the worksheet opens it.
  }
  const char* refusal = nullptr;
  if (name.find_first_of("*?") != std::string::npos) {
    refusal = "The file name may not hold * or ?.  Hit any key";
  } else if (node == OutputNode::kGuarded) {
    refusal = program.gedcomFile.empty() ? "That is a file of the PAF database.  Hit any key"
                                         : "That is the GEDCOM file of the database.  Hit any key";
  } else if (node == OutputNode::kDirectory) {
    refusal = "That is a directory, not a file.  Hit any key";
  }
  if (refusal != nullptr) {
    KeyMessage(program, 18, 15, program.message, refusal);
    return FlowState::kOutputMenu;
  }

  if (!FileExists(name)) {
    StoreOutputFile(program, name);
    return FlowState::kStartMenu;
  }
  Locate(screen, 18, 15);
  WriteText(screen, name + " already exists.  Overwrite it? (Y/N) ");
  KeyCode key = WaitKey(program.console);
  Locate(screen, 18, 1);
  SetColour(screen, program.normal);
  WriteText(screen, std::string(80, ' '));
  if (key == 'Y' || key == 'y') {
    // A regular file goes (through a link, which stays, it is emptied); a
    // FIFO, a device or a socket is left to be written into.
    OverwriteOutput(gate, name);
    StoreOutputFile(program, name);
    return FlowState::kStartMenu;
  }
  // No: keep the file chosen before; without one there is nowhere to write.
  return program.outputFileChosen ? FlowState::kStartMenu
                                  : FlowState::kOutputMenu;
}

}  // namespace brisvane
