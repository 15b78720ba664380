// PNG snapshots and PDF documents written with Cairo.
#include "picturefiles.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>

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

    Added AddPage(const Surface& page, int dotsPerInch) override
    {
        cairo_surface_t* image = CairoImageOf(page, Rect{0, 0, page.Width(), page.Height()});
        if (!image)
            return Added::OutOfMemory;
        cairo_t* drawing = cairo_create(m_pdf);
        cairo_scale(drawing, 72.0 / dotsPerInch, 72.0 / dotsPerInch);
        cairo_set_source_surface(drawing, image, 0, 0);
        cairo_paint(drawing);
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
