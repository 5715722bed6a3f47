#include "pdf/pdf_library.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace brisvane {
namespace {

// Whether the library `soname` is loaded in this process.
bool Loaded(const char* soname) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// Nothing of the PDF libraries is loaded until a PDF needs them (the
// program's start-up does not pay for them); then every function is found,
// and loading again finds the same.
TEST(PdfLibraryTest, TheLibrariesAreLoadedOnlyWhenAskedFor) {
  for (const char* soname :
       {BRISVANE_SONAME_CAIRO, BRISVANE_SONAME_FONTCONFIG, BRISVANE_SONAME_PAPER}) {
    EXPECT_FALSE(Loaded(soname)) << soname;
  }
  const PdfLibrary first = LoadPdfLibrary();
  for (const char* soname :
       {BRISVANE_SONAME_CAIRO, BRISVANE_SONAME_FONTCONFIG, BRISVANE_SONAME_PAPER}) {
    EXPECT_TRUE(Loaded(soname)) << soname;
  }
  const PdfLibrary again = LoadPdfLibrary();
#define BRISVANE_PDF_CHECK(library, name) \
  EXPECT_NE(first.name, nullptr) << #name;  \
  EXPECT_EQ(first.name, again.name) << #name;
  BRISVANE_PDF_FUNCTIONS(BRISVANE_PDF_CHECK)
#undef BRISVANE_PDF_CHECK
}

}  // namespace
}  // namespace brisvane
