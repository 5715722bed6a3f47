// The settings file reader on any text: it never fails, and the values it
// takes are saved and read back as they are.
#include <cstdint>
#include <string>
#include <string_view>

#include "worksheet/settings_file.h"
#include "files/byte_stream.h"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  WorksheetSettings settings;
  ByteStream stream = TextStream(text);
  if (ReadSettingsStream(stream, settings) != SettingsCheck::kApplied) return 0;
  const std::string saved = SettingsFileText(settings);
  WorksheetSettings again;
  if (!ApplySettingsText(saved, again) || SettingsFileText(again) != saved) __builtin_trap();
  return 0;
}
