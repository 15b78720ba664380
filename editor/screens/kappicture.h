// The picture controls of the screens: a bitmap or a placeable metafile,
// chosen by a fixed id or by a bound value, and the program-wide current
// bitmap they draw through.
#pragma once

#include "screens/screenpaint.h"

#include <cstdint>

// The picture control of a BITMAP or METAFILE record; null while none could
// be made. It is placed against the references the window gives its grids
// (else its other controls), in design units by the window's own factors.
CWnd* CreatePictureControl(CWnd* parent, const CPXControl& record, const RecordPlacement& placement);

// Where a picture lies in its parent, in pixels: the design units by the
// smaller of the full-screen factors with `designUnits`; a negative width or
// height made positive, moving the picture by half of what the parent leaves
// beside it; then by the character ratios when `scaled`; at least 2 pixels
// from the top left; and shrunk with its proportions to stay 2 pixels
// inside the parent's right and bottom edges.
CRect PlacePicture(int x, int y, int width, int height, int parentHeight, int parentWidth, int16_t scaled,
                   int16_t designUnits);

// A paint context for bitmaps: the window's colours, winding fill and a
// transparent background.
class CDIBPaintDC : public CPaintDC {
public:
    explicit CDIBPaintDC(CWnd* window);
};

// The current bitmap, shared by every picture control and replaced by each
// load. TRUE when the file was read and its palette made; anything else
// leaves no bitmap loaded.
BOOL LoadPictureBitmap(const char* path);
// The current bitmap into the rectangle: copied unstretched when it has the
// bitmap's size, else stretched with its proportions kept and centred.
// Nothing without a current bitmap.
void DrawPictureBitmap(int x, int y, int width, int height, CDC* dc);
void ReleasePictureBitmap();
// Whether a bitmap is loaded, its header and its palette (for a caller that
// checks what was read).
BOOL PictureBitmapLoaded();
const BITMAPINFOHEADER* PictureBitmapHeader();
HPALETTE PictureBitmapPalette();

class CKAPPicture : public CWnd {
    DECLARE_DYNAMIC(CKAPPicture)
public:
    // From a BITMAP (`isBitmap` 1) or METAFILE record: placed by
    // PlacePicture, named by the record's text, with the record's id; the
    // record's units word and the word after it are the draw flags and its
    // target word is the fixed picture id.
    BOOL CreateFromItem(CWnd* parent, const CPXControl& item, int parentHeight, int parentWidth,
                        int16_t isBitmap, int16_t autoDelete, int16_t scaled, int16_t designUnits);
    BOOL Create(CWnd* parent, int x, int y, int width, int height, const char* name, UINT id,
                int16_t itemHelpId, int16_t topicHelpId, int32_t command, int32_t keyword, int32_t element,
                int16_t dataType, int16_t fixedPictureId, int16_t drawFlagA, int16_t drawFlagB,
                int parentHeight, int parentWidth, int16_t isBitmap, int16_t autoDelete, int16_t scaled,
                int16_t designUnits);
    // The background a metafile is drawn on; any component below 0: none.
    void SetBackground(int16_t red, int16_t green, int16_t blue);

    // The id of the picture shown now: the bound value's when it gives one,
    // else the fixed id.
    int16_t PictureId() const;

    int16_t m_nItemHelpId = 0;
    int16_t m_nTopicHelpId = 0;
    int16_t m_bIsMetafile = 0;
    int32_t m_lCommand = 0;
    int32_t m_lKeyword = 0;
    int32_t m_lElement = 0;
    int16_t m_nDataType = 0;
    int16_t m_nFixedPictureId = 0;
    int16_t m_nBackgroundRed = -1;
    int16_t m_nBackgroundGreen = -1;
    int16_t m_nBackgroundBlue = -1;
    int16_t m_nDrawFlagA = 0;
    int16_t m_nDrawFlagB = 0;
    int16_t m_bAutoDelete = 0;

protected:
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg LRESULT OnRefreshValue(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void PaintMetafile(const CString& path);
    void PaintBitmap(const CString& path);
    void PaintMissing(const CString& fileName, const CString& path);
};
