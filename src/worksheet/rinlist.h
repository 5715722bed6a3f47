// The RIN list: a text file of decimal RINs separated by line ends, blanks
// or commas, read as a stream one entry at a time, so that it may be of any
// length, a pipe or a FIFO. A NUL byte is in no text file: a file that holds
// one is not a RIN list, and the list ends there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_stream.h"

namespace brisvane {

// The longest word of a RIN list that is read whole; a longer word is no
// number and is cut short (no RIN needs more than a dozen characters).
constexpr size_t kRinWordLimit = 64;

// One entry of a RIN list.
struct RinListEntry {
  int32_t rin = 0;        // the number; 0 for an empty line or field
  bool valid = true;      // false for a word that is not a number (rin is 0)
  bool empty = false;     // an empty line, or an empty field between commas
  bool cutShort = false;  // the word was longer than kRinWordLimit: `text`
                          // holds its first kRinWordLimit characters
  bool notText = false;   // a NUL byte came: the file is not a text file
                          // and this entry ends the list (rin is 0)
  std::string text;       // the entry as it stands in the file
};

// A RIN list being read.
struct RinListReader {
  ByteStream stream;
  bool restOfWord = false;  // the rest of a word cut short is still unread
  bool ended = false;       // a NUL byte ended the list
};

// A reader of the stream.
RinListReader RinListFrom(ByteStream stream);

// Reads the next entry. False, with `entry` untouched, at the end of the
// list. A number ends at a blank, a comma or a line end (CR, LF, or CR LF);
// blanks around it are passed over; an empty or blank line, and an empty
// field between two commas, is one entry 0; the end is tested before each
// entry, so a last number without a line end counts and a single final line
// end adds nothing. Fractions are rounded to the nearest whole number. A
// word cut short is answered as soon as kRinWordLimit characters are read;
// its rest is passed over by the next call. At a NUL byte the entry is
// `notText` (the word it stands in is dropped) and the next call answers the
// end, so that a device that gives zero bytes without end ends the list at
// once. Read failures are RunError.
bool ReadRinListEntry(RinListReader& reader, RinListEntry& entry);

// The entries of a RIN list held in memory, in order.
std::vector<RinListEntry> ParseRinList(std::string_view text);

}  // namespace brisvane
