// The libraries that make a PDF (cairo, fontconfig, FreeType, libpaper), loaded when
// a PDF is first made rather than when the program starts: the batch, the
// export and the menus start without their cost, and only a run that makes
// a PDF needs them installed.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <paper.h>

namespace brisvane {

// The functions of the PDF libraries that are called, by their own names.
#define BRISVANE_PDF_FUNCTIONS(X)                                                       \
  X(cairo, cairo_create) X(cairo, cairo_destroy) X(cairo, cairo_font_extents)           \
  X(cairo, cairo_font_face_destroy) X(cairo, cairo_font_face_status)                    \
  X(cairo, cairo_ft_font_face_create_for_pattern) X(cairo, cairo_get_scaled_font)       \
  X(cairo, cairo_ft_scaled_font_lock_face) X(cairo, cairo_ft_scaled_font_unlock_face)   \
  X(cairo, cairo_show_glyphs) X(freetype, FT_Get_First_Char) X(freetype, FT_Get_Next_Char) \
  X(cairo, cairo_glyph_free) X(cairo, cairo_matrix_init)                                \
  X(cairo, cairo_pdf_surface_create_for_stream) X(cairo, cairo_pdf_surface_set_metadata) \
  X(cairo, cairo_pdf_surface_add_outline)                                               \
  X(cairo, cairo_scaled_font_text_to_glyphs)                                            \
  X(cairo, cairo_set_font_face) X(cairo, cairo_set_font_matrix)                         \
  X(cairo, cairo_set_source_rgb) X(cairo, cairo_show_page) X(cairo, cairo_show_text_glyphs) \
  X(cairo, cairo_status) X(cairo, cairo_status_to_string) X(cairo, cairo_surface_destroy) \
  X(cairo, cairo_surface_finish) X(cairo, cairo_surface_status)                        \
  X(fontconfig, FcInit) X(fontconfig, FcNameParse) X(fontconfig, FcPatternDestroy)      \
  X(fontconfig, FcConfigSubstitute) X(fontconfig, FcDefaultSubstitute)                  \
  X(fontconfig, FcFontMatch) X(fontconfig, FcPatternGetString)                          \
  X(paper, paperinit) X(paper, systempapername) X(paper, paperinfo)                     \
  X(paper, paperpswidth) X(paper, paperpsheight) X(paper, paperdone)

// The PDF libraries, loaded: a pointer to each function called. The
// libraries stay loaded once loaded (they keep caches of their own), so a
// copy of this record stays good for the whole run.
struct PdfLibrary {
#define BRISVANE_PDF_POINTER(library, name) decltype(&::name) name = nullptr;
  BRISVANE_PDF_FUNCTIONS(BRISVANE_PDF_POINTER)
#undef BRISVANE_PDF_POINTER
};

// Loads the PDF libraries (a second call finds them loaded). A library or
// function that cannot be found is RunError 5 ("PDF: cannot load ...").
PdfLibrary LoadPdfLibrary();

}  // namespace brisvane
