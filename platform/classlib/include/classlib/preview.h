// Print preview: pages drawn by the view's own OnPrint, on the screen at a
// scale, in place of the view in its frame.
//
// CPreviewDC measures on the printer (its attribute context) and draws on
// the screen (its output context). Every mapping the view or a metafile
// sets is set on the printer, then mirrored on the screen scaled by the
// ratio of screen pixels to printer pixels and moved to where the page
// lies, so that what is drawn lands on the page's picture as it would on
// paper. The screen's mapping mode is always anisotropic.
#pragma once

#include "classlib/dc.h"
#include "classlib/docview.h"
#include "classlib/geometry.h"

class PLATFORM_API CPreviewDC : public CDC {
    DECLARE_DYNAMIC(CPreviewDC)
public:
    CPreviewDC();

    // Screen pixels per printer pixel: nNumerator / nDenominator.
    void SetScaleRatio(int nNumerator, int nDenominator);
    // Where the page's top-left corner lies on the output context, in its
    // device units.
    void SetTopLeftOffset(CSize sizeTop);
    // Clips the output context to the page's paper.
    void ClipToPage();
    // A point on the printer (device units) as it lies on the screen.
    void PrinterDPtoScreenDP(POINT* lpPoint) const;

    void SetAttribDC(HDC dc) override;
    void SetOutputDC(HDC dc) override;
    void ReleaseOutputDC() override;

    BOOL RestoreDC(int savedDC) override;
    int SetMapMode(int mode) override;
    CPoint SetViewportOrg(int x, int y) override;
    CPoint OffsetViewportOrg(int dx, int dy) override;
    CSize SetViewportExt(int cx, int cy) override;
    CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) override;
    CPoint SetWindowOrg(int x, int y) override;
    CPoint OffsetWindowOrg(int dx, int dy) override;
    CSize SetWindowExt(int cx, int cy) override;
    CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) override;
    int SelectClipRgn(CRgn* region) override;

    int m_nScaleNum = 1;
    int m_nScaleDen = 1;
    CSize m_sizeTopLeft;

protected:
    // Makes the output context's mapping the attribute context's, scaled
    // and moved.
    void MirrorMappingMode();

private:
    // Sets a mapping value on the printer and mirrors the mapping; answers
    // the printer's previous value.
    template <class Set> auto OnPrinter(Set&& set);
};
