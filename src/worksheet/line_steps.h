// Steps that several destinations of a worksheet share: the lines of a
// block kept on one page while it is built, for the destinations that put a
// block only once it is whole (the strings of the lines stay from block to
// block, so that their room is made once), and a tab made of a line end and
// blanks.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace brisvane {

// The room a line built in place is given (see LineRoom in output.h): every
// line of a worksheet is shorter.
constexpr size_t kLineRoom = 256;

// A block being built: its first `used` strings are its lines.
struct LineBlock {
  std::vector<std::string> lines;
  size_t used = 0;
};

// Starts a new, empty block.
inline void StartBlock(LineBlock& block) { block.used = 0; }

// Adds an empty line to the block and gives its string to append to; the
// reference holds until the next line is added.
inline std::string& AddBlockLine(LineBlock& block) {
  if (block.used == block.lines.size()) block.lines.emplace_back();
  std::string& line = block.lines[block.used++];
  line.clear();
  return line;
}

// The block's lines so far.
inline std::span<const std::string> BlockLines(const LineBlock& block) {
  return {block.lines.data(), block.used};
}

// Tab to `column` on a destination whose text goes out as it is put: a
// line end first when the line is beyond the column, then blanks up to it.
template <typename Output>
void TabWithBlanks(Output& out, int column) {
  int now = OutputColumn(out);
  if (now > column) {
    EndLine(out);
    now = 1;
  }
  if (now < column) PutText(out, std::string(static_cast<size_t>(column - now), ' '));
}

}  // namespace brisvane
