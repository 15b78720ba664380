// PNG snapshots and PDF documents written with Cairo.
#include "picturefiles.h"

#include "win/codepage.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace gdi::internal {

namespace {

// A new image of `part` (within the surface), or null when Cairo cannot
// make one; the caller destroys it.
cairo_surface_t* CairoImageOf(const Surface& surface, const Rect& part)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, part.Width(), part.Height());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < part.Height(); ++y) {
        // Cairo's RGB24 is a native-endian 0x00RRGGBB word, as our pixels are.
        std::memcpy(data + static_cast<std::size_t>(y) * stride, surface.Row(part.top + y) + part.left,
                    sizeof(Pixel) * static_cast<std::size_t>(part.Width()));
    }
    cairo_surface_mark_dirty(image);
    return image;
}

bool WritePng(const Surface& surface, const Rect& part, const char* hostPath)
{
    cairo_surface_t* image = CairoImageOf(surface, part);
    if (!image)
        return false;
    cairo_status_t status = cairo_surface_write_to_png(image, hostPath);
    cairo_surface_destroy(image);
    return status == CAIRO_STATUS_SUCCESS;
}

// The faces text is shown in, opened once for the process by their files
// and kept for its life (Cairo's scaled fonts and a document's subsets refer
// to them); null for a file that cannot be opened.
class OutlineFaces {
public:
    cairo_font_face_t* Of(const std::string& path)
    {
        std::lock_guard lock(m_mutex);
        auto [it, added] = m_faces.try_emplace(path, nullptr);
        if (added)
            it->second = Open(path);
        return it->second;
    }

private:
    cairo_font_face_t* Open(const std::string& path)
    {
        if (!m_library && FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return nullptr;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, path.c_str(), 0, &face) != 0)
            return nullptr;
        cairo_font_face_t* opened = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
        if (cairo_font_face_status(opened) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(opened);
            FT_Done_Face(face);
            return nullptr;
        }
        return opened;
    }

    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    std::map<std::string, cairo_font_face_t*> m_faces;
};

OutlineFaces& Faces()
{
    static auto* faces = new OutlineFaces; // lives as long as the program
    return *faces;
}

// A run of text as text: its glyphs at their origins, each glyph one
// character of the run, so that a reader finds the characters in the file.
void ShowText(cairo_t* drawing, const PageText& text)
{
    cairo_font_face_t* face = Faces().Of(text.facePath);
    if (!face || text.clip.empty() || text.origins.size() != text.text.size())
        return;
    cairo_save(drawing);
    for (const Rect& rect : text.clip)
        cairo_rectangle(drawing, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_clip(drawing);
    cairo_set_source_rgb(drawing, ((text.colour >> 16) & 0xFF) / 255.0, ((text.colour >> 8) & 0xFF) / 255.0,
                         (text.colour & 0xFF) / 255.0);
    cairo_set_font_face(drawing, face);
    // Along the baseline is (cos, -sin) on the page, down the glyph (sin, cos).
    double radians = text.escapement / 10.0 * M_PI / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    cairo_matrix_t size;
    cairo_matrix_init(&size, c * text.emAcross, -s * text.emAcross, s * text.emDown, c * text.emDown, 0, 0);
    cairo_set_font_matrix(drawing, &size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(drawing, options);
    cairo_font_options_destroy(options);

    cairo_scaled_font_t* font = cairo_get_scaled_font(drawing);
    FT_Face ft = cairo_ft_scaled_font_lock_face(font);
    std::vector<cairo_glyph_t> glyphs(text.text.size());
    std::vector<cairo_text_cluster_t> clusters(text.text.size());
    std::string utf8;
    for (std::size_t i = 0; i < text.text.size(); ++i) {
        auto ch = static_cast<unsigned char>(text.text[i]);
        char32_t codePoint = cp1252::ToCodePoint(ch);
        glyphs[i] = {ft ? FT_Get_Char_Index(ft, codePoint) : 0, static_cast<double>(text.origins[i].x),
                     static_cast<double>(text.origins[i].y)};
        std::string character = cp1252::ToUtf8(std::string_view(&text.text[i], 1));
        clusters[i] = {static_cast<int>(character.size()), 1};
        utf8 += character;
    }
    if (ft) {
        cairo_ft_scaled_font_unlock_face(font);
        cairo_show_text_glyphs(drawing, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                               static_cast<int>(glyphs.size()), clusters.data(),
                               static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
    }
    cairo_restore(drawing);
}

struct Writer {
    WriteBytes write;
    void* closure;
};

cairo_status_t WriteThrough(void* closure, const unsigned char* data, unsigned int length)
{
    auto* writer = static_cast<Writer*>(closure);
    return writer->write(writer->closure, data, length) == 0 ? CAIRO_STATUS_SUCCESS
                                                             : CAIRO_STATUS_WRITE_ERROR;
}

class CairoPdf final : public PdfDocument {
public:
    CairoPdf(Writer writer) : m_writer(writer) {}
    ~CairoPdf() override { End(); }
    CairoPdf(const CairoPdf&) = delete;
    CairoPdf& operator=(const CairoPdf&) = delete;

    bool Open(double widthPoints, double lengthPoints, const char* title)
    {
        m_pdf = cairo_pdf_surface_create_for_stream(WriteThrough, &m_writer, widthPoints, lengthPoints);
        if (cairo_surface_status(m_pdf) != CAIRO_STATUS_SUCCESS)
            return false;
        if (title)
            cairo_pdf_surface_set_metadata(m_pdf, CAIRO_PDF_METADATA_TITLE, title);
        return true;
    }

    Added AddPage(const Surface& page, int dotsPerInch, std::span<const PageText> text) override
    {
        cairo_surface_t* image = CairoImageOf(page, Rect{0, 0, page.Width(), page.Height()});
        if (!image)
            return Added::OutOfMemory;
        cairo_t* drawing = cairo_create(m_pdf);
        cairo_scale(drawing, 72.0 / dotsPerInch, 72.0 / dotsPerInch);
        cairo_set_source_surface(drawing, image, 0, 0);
        cairo_paint(drawing);
        for (const PageText& run : text)
            ShowText(drawing, run);
        cairo_show_page(drawing);
        cairo_status_t status = cairo_status(drawing);
        cairo_destroy(drawing);
        cairo_surface_destroy(image);
        return status == CAIRO_STATUS_SUCCESS ? Added::Yes : Added::NotWritten;
    }

    bool Finish() override { return End(); }

private:
    bool End()
    {
        if (!m_pdf)
            return false;
        cairo_surface_finish(m_pdf);
        bool written = cairo_surface_status(m_pdf) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(m_pdf);
        m_pdf = nullptr;
        return written;
    }

    Writer m_writer;
    cairo_surface_t* m_pdf = nullptr;
};

PdfDocument* OpenPdf(double widthPoints, double lengthPoints, const char* title, WriteBytes write,
                     void* closure)
{
    auto* document = new CairoPdf(Writer{write, closure});
    if (!document->Open(widthPoints, lengthPoints, title)) {
        delete document;
        return nullptr;
    }
    return document;
}

} // namespace

} // namespace gdi::internal

// The entry the drawing module looks up when it loads this one.
extern "C" INTERNAL_API const gdi::internal::PictureFiles* PictureFilesOf()
{
    static const gdi::internal::PictureFiles files{gdi::internal::WritePng, gdi::internal::OpenPdf};
    return &files;
}
