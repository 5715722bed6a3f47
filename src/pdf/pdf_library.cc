/*
 * Opens the four shared libraries, then looks up each listed function in its own one, so a caller
 * gets either a complete table of pointers or a RunError.
 */
#include "pdf/pdf_library.h"

#include <dlfcn.h>

#include <string>

#include "base/runerror.h"

namespace brisvane {
namespace {

// A library by its shared-object name (the names the build found, given as
// BRISVANE_SONAME_CAIRO and so on), loaded for good.
void* LoadLibrary(const char* soname) {
  // RTLD_NOW makes an unresolved symbol fail here, not at some later call.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    // Reading dlerror clears it, so the message is fetched once and kept.
    const char* why = dlerror();
    throw RunError{kErrIllegalFunctionCall,
                   std::string("PDF: cannot load ") + soname + ": " + (why ? why : "not found")};
  }
  return handle;
}

}  // namespace

PdfLibrary LoadPdfLibrary() {
  // These variable names must match the list's first arguments: X(freetype, FT_Get_First_Char)
  // becomes dlsym(freetype, "FT_Get_First_Char").
  void* const cairo = LoadLibrary(BRISVANE_SONAME_CAIRO);
  void* const fontconfig = LoadLibrary(BRISVANE_SONAME_FONTCONFIG);
  void* const freetype = LoadLibrary(BRISVANE_SONAME_FREETYPE);
  void* const paper = LoadLibrary(BRISVANE_SONAME_PAPER);
  PdfLibrary library;
#define BRISVANE_PDF_FIND(from, name)                                                   \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(from, #name));          \
  if (library.name == nullptr) {                                                        \
    throw RunError{kErrIllegalFunctionCall, "PDF: cannot load " #name " from " #from};  \
  }
  BRISVANE_PDF_FUNCTIONS(BRISVANE_PDF_FIND)
#undef BRISVANE_PDF_FIND
  return library;
}

}  // namespace brisvane
