// Small text helpers shared by every subsystem. Texts are byte strings in
// code page 437.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace brisvane {

// A short text put together in a fixed buffer, for the texts made very many
// times over (dates, names, places, worksheet lines), to be appended to a
// string in one piece. A part that would not fit in the room is left out;
// none of the texts made this way comes near it.
struct ShortText {
  static constexpr size_t kRoom = 256;
  char bytes[kRoom];
  size_t size = 0;
};

inline void Put(ShortText& text, std::string_view part) {
  if (part.size() <= ShortText::kRoom - text.size) {
    std::memcpy(text.bytes + text.size, part.data(), part.size());
    text.size += part.size();
  }
}

inline void Put(ShortText& text, char c) {
  if (text.size < ShortText::kRoom) text.bytes[text.size++] = c;
}

// Pointer forms, for a text put together with a cursor of its own (which
// stays in a register as it moves, where a size in memory would be stored
// and loaded again for every part): each copies to `at`, which must have
// room, and returns the end of the part.
inline char* CopyText(char* at, std::string_view part) {
  std::memcpy(at, part.data(), part.size());
  return at + part.size();
}

// The first `length` of the `Width` bytes at `from` (all of them readable),
// the whole width copied at once: for short parts quicker than a copy of
// exactly their length.
template <size_t Width>
inline char* CopyFirst(char* at, const char* from, size_t length) {
  std::memcpy(at, from, Width);
  return at + length;
}

// Where a part of at most `room` bytes, put together with a cursor, begins
// at the end of `text`; nullptr when that much room is not free (the part
// is then left out). EndAt makes the part's end the end of `text`.
inline char* RoomFor(ShortText& text, size_t room) {
  return room <= ShortText::kRoom - text.size ? text.bytes + text.size : nullptr;
}
inline void EndAt(ShortText& text, const char* end) { text.size = size_t(end - text.bytes); }

// CopyFirst's part put at the end of `text`.
template <size_t Width>
inline void PutFirst(ShortText& text, const char* from, size_t length) {
  if (Width <= ShortText::kRoom - text.size) {
    CopyFirst<Width>(text.bytes + text.size, from, length);
    text.size += length;
  }
}

inline std::string_view TextOf(const ShortText& text) { return {text.bytes, text.size}; }

// Letters a to z turned into capitals; every other byte unchanged.
std::string UpperAZ(std::string_view text);

// `part` upper-cased as UpperAZ does, appended to `text`.
void AppendUpperAZ(std::string& text, std::string_view part);

// The text without blanks (code 32) at its end.
std::string TrimRight(std::string_view text);
std::string_view WithoutTrailingBlanks(std::string_view text);

// The text padded with blanks on the right, or cut, to exactly `width` bytes.
std::string PadOrCut(std::string_view text, size_t width);

// The text padded with blanks on the right to at least `width` bytes; a
// longer text is kept whole. The settings' 60-character directory and file
// fields use it, so that a long Linux path still names its file.
std::string PadTo(std::string_view text, size_t width);

// A number with its sign position: a blank (or "-") and the digits, as BASIC
// writes a number: 452 -> " 452", -3 -> "-3".
std::string SignedNumber(int64_t value);

// The same followed by one blank, for a number that stands as a value of its
// own in a line: 452 -> " 452 ".
std::string NumberValue(int64_t value);

// NumberValue's text appended to `text`.
void AppendNumberValue(std::string& text, int64_t value);

// The text for a message on a terminal, quoted as GNU ls quotes a name, so
// that no byte of an argument, a path or a word of a RIN list acts on the
// terminal: printable ASCII and every well-formed UTF-8 character as they
// stand; a backslash as "\\"; BEL, BS, tab, LF, VT, FF, CR and ESC as "\a",
// "\b", "\t", "\n", "\v", "\f", "\r", "\e"; every other control byte,
// DEL, each byte of a C1 control (U+0080-U+009F) and each byte that is not
// part of well-formed UTF-8 as "\xHH" (two lower-case hex digits). Every
// message of the modes without menus passes through it (Complain).
std::string PrintableText(std::string_view text);

}  // namespace brisvane
