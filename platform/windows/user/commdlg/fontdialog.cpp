// Font: a face from the screen's fonts, a style, a size in points and, with
// effects, underline, strike-out and one of sixteen colours; a sample shows
// the choice. The answer fills the caller's LOGFONT.
#include "commdlg/commondialog.h"

#include "win/gdi.h"
#include "win/text.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace user::commdlg {

namespace {

struct NamedColour {
    const char* name;
    COLORREF colour;
};
// A colour's index here is also its index in the colour list, whose item data holds the same
// value.
constexpr std::array<NamedColour, 16> Colours = {{
    {"Black", RGB(0, 0, 0)},
    {"Maroon", RGB(128, 0, 0)},
    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},
    {"Navy", RGB(0, 0, 128)},
    {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},
    {"Gray", RGB(128, 128, 128)},
    {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},
    {"Lime", RGB(0, 255, 0)},
    {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},
    {"Fuchsia", RGB(255, 0, 255)},
    {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
}};

// The index encodes the style: bit 1 is bold and bit 0 is italic, so "Bold Italic" is 3. Read and
// Initialise both rely on this order.
constexpr std::array<const char*, 4> Styles = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr std::array<int, 16> Sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct Face {
    std::string name;
    BYTE pitchAndFamily = 0;
    BYTE charSet = 0;
};

// Each enumerated family is appended; returning 1 keeps the enumeration going.
int CollectFace(const LOGFONT* font, const TEXTMETRIC*, int, LPARAM data)
{
    auto* faces = reinterpret_cast<std::vector<Face>*>(data);
    faces->push_back({font->lfFaceName, font->lfPitchAndFamily, font->lfCharSet});
    return 1;
}

int ScreenPixelsPerInch()
{
    HDC screen = GetDC(HWND());
    int pixels = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(HWND(), screen);
    // Falls back to 96 when the screen reports no resolution.
    return pixels > 0 ? pixels : 96;
}

class FontDialog : public CommonDialog {
public:
    FontDialog(CHOOSEFONT& record, std::vector<Face> faces) : m_record(record), m_faces(std::move(faces)) {}
    // The sample font is owned by the dialog and is deleted with it.
    ~FontDialog() override
    {
        if (m_sample)
            DeleteObject(m_sample);
    }

protected:
    void Initialise(HWND dialog) override
    {
        for (const Face& face : m_faces)
            SendDlgItemMessage(dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.name.c_str()));
        for (const char* style : Styles)
            SendDlgItemMessage(dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
        for (int size : Sizes) {
            // For example, CF_LIMITSIZE with a minimum of 10 and a maximum of 24 lists 10 through
            // 24 and leaves out 8, 9, 26 and above.
            if ((m_record.Flags & CF_LIMITSIZE) && (size < m_record.nSizeMin || size > m_record.nSizeMax))
                continue;
            SendDlgItemMessage(dialog, cmb3, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
        }
        const LOGFONT* given = (m_record.Flags & CF_INITTOLOGFONTSTRUCT) ? m_record.lpLogFont : nullptr;
        // Bounded by LF_FACESIZE, because the face name need not be terminated within the array.
        std::string face =
            given ? std::string(given->lfFaceName, strnlen(given->lfFaceName, LF_FACESIZE)) : "";
        // A search from -1 covers the whole list. An empty face, or a face that is not found,
        // selects the first face.
        if (SendDlgItemMessage(dialog, cmb1, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(face.c_str())) == CB_ERR ||
            face.empty())
            SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, 0, 0);
        // Any weight above FW_NORMAL counts as bold. For example, FW_BOLD with italic gives style
        // 3.
        int style = given ? (given->lfWeight > FW_NORMAL ? 2 : 0) + (given->lfItalic ? 1 : 0) : 0;
        // A style name given by the caller overrides the style taken from the LOGFONT; if several
        // names match, the last one wins.
        if ((m_record.Flags & CF_USESTYLE) && m_record.lpszStyle) {
            for (std::size_t i = 0; i < Styles.size(); ++i) {
                if (text1252::Compare(m_record.lpszStyle, Styles[i], true) == 0)
                    style = static_cast<int>(i);
            }
        }
        SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
        int points = 10;
        if (given && given->lfHeight != 0)
            points = MulDiv(std::abs(given->lfHeight), 72, ScreenPixelsPerInch());
        SetDlgItemText(dialog, cmb3, std::to_string(points).c_str());

        bool effects = (m_record.Flags & CF_EFFECTS) != 0;
        // Without CF_EFFECTS, these controls are hidden, but the boxes are still checked from the
        // LOGFONT.
        for (int id : {grp1, chx1, chx2, stc4, cmb4})
            ShowItem(dialog, id, effects);
        CheckDlgButton(dialog, chx1, given && given->lfStrikeOut ? 1 : 0);
        CheckDlgButton(dialog, chx2, given && given->lfUnderline ? 1 : 0);
        for (std::size_t i = 0; i < Colours.size(); ++i) {
            SendDlgItemMessage(dialog, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Colours[i].name));
            SendDlgItemMessage(dialog, cmb4, CB_SETITEMDATA, i, static_cast<LPARAM>(Colours[i].colour));
            // Only an exact colour match is selected; any other colour leaves the list with no
            // selection.
            if (Colours[i].colour == m_record.rgbColors)
                SendDlgItemMessage(dialog, cmb4, CB_SETCURSEL, i, 0);
        }
        ShowItem(dialog, psh15, (m_record.Flags & CF_SHOWHELP) != 0);
        ShowSample(dialog);
    }

    bool Command(HWND dialog, int id, UINT code) override
    {
        switch (id) {
        case cmb1:
        case cmb2:
        case cmb3:
            // Typing in a combo box also redraws the sample, not only picking from its list.
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)
                ShowSample(dialog);
            return true;
        case chx1:
        case chx2:
            ShowSample(dialog);
            return true;
        default:
            return false;
        }
    }

    // The colour list is drawn here: a swatch and the colour's name.
    BOOL Other(HWND, UINT message, WPARAM, LPARAM lParam) override
    {
        if (message != WM_DRAWITEM)
            return FALSE;
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != cmb4)
            return FALSE;
        bool selected = (item->itemState & ODS_SELECTED) != 0;
        RECT box = item->rcItem;
        // The background is filled for every item, the empty field (itemID -1) included. The brush
        // is a system colour index plus 1.
        FillRect(item->hDC, &box, HBRUSH(static_cast<WORD>((selected ? COLOR_HIGHLIGHT : COLOR_WINDOW) + 1)));
        if (item->itemID == static_cast<UINT>(-1) || item->itemID >= Colours.size())
            return TRUE;
        RECT swatch = box;
        InflateRect(&swatch, -2, -2);
        // The swatch is twice as wide as it is high.
        swatch.right = swatch.left + 2 * (swatch.bottom - swatch.top);
        HBRUSH brush = CreateSolidBrush(item->itemData);
        FillRect(item->hDC, &swatch, brush);
        // The brush is deleted as soon as the swatch is filled.
        DeleteObject(brush);
        FrameRect(item->hDC, &swatch, HBRUSH(static_cast<WORD>(COLOR_WINDOWTEXT + 1)));
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const char* name = Colours[item->itemID].name;
        TextOut(item->hDC, swatch.right + 4, box.top + 1, name, static_cast<int>(std::strlen(name)));
        return TRUE;
    }

private:
    const Face* FindFace(const std::string& name) const
    {
        for (const Face& face : m_faces) {
            // Compared without regard to case; the first match wins.
            if (text1252::Compare(face.name, name, true) == 0)
                return &face;
        }
        return nullptr;
    }

    int StyleOf(HWND dialog) const
    {
        std::string typed = ItemText(dialog, cmb2);
        for (std::size_t i = 0; i < Styles.size(); ++i) {
            // The style is read from the combo's text, so a typed name that is not one of the four
            // gives -1.
            if (text1252::Compare(typed, Styles[i], true) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    static int PointsOf(HWND dialog)
    {
        std::string typed = ItemText(dialog, cmb3);
        char* end = nullptr;
        long points = std::strtol(typed.c_str(), &end, 10);
        // The whole text must be a number from 1 to 999. For example, "12" gives 12, while "12pt",
        // "0" and "1000" each give 0, which means there is no size.
        return typed.empty() || !end || *end != '\0' || points <= 0 || points > 999
                   ? 0
                   : static_cast<int>(points);
    }

    // The font as the controls stand; false when a control does not name one.
    bool Read(HWND dialog, LOGFONT& font, int& points) const
    {
        const Face* face = FindFace(ItemText(dialog, cmb1));
        int style = StyleOf(dialog);
        points = PointsOf(dialog);
        if (!face || style < 0 || points == 0)
            return false;
        font = LOGFONT{};
        // Points become a negative character height. For example, 12 points at 96 pixels per inch
        // gives -16.
        font.lfHeight = static_cast<std::int16_t>(-MulDiv(points, ScreenPixelsPerInch(), 72));
        font.lfWeight = static_cast<std::int16_t>(style >= 2 ? FW_BOLD : FW_NORMAL);
        font.lfItalic = (style & 1) ? 1 : 0;
        font.lfUnderline = IsDlgButtonChecked(dialog, chx2) ? 1 : 0;
        font.lfStrikeOut = IsDlgButtonChecked(dialog, chx1) ? 1 : 0;
        font.lfCharSet = face->charSet;
        font.lfPitchAndFamily = face->pitchAndFamily;
        lstrcpyn(font.lfFaceName, face->name.c_str(), LF_FACESIZE);
        return true;
    }

    void ShowSample(HWND dialog)
    {
        LOGFONT font;
        int points = 0;
        // When the controls name no font, the previous sample stays.
        if (!Read(dialog, font, points))
            return;
        HFONT sample = CreateFontIndirect(&font);
        // The new font is given to the control before the old one is deleted, so the control never
        // holds a deleted font.
        SendDlgItemMessage(dialog, stc5, WM_SETFONT, sample.value(), TRUE);
        if (m_sample)
            DeleteObject(m_sample);
        m_sample = sample;
    }

    void Accept(HWND dialog) override
    {
        LOGFONT font;
        int points = 0;
        if (!Read(dialog, font, points)) {
            // The message names the first control that fails, in the same order as Read checks
            // them.
            const char* problem =
                !FindFace(ItemText(dialog, cmb1))
                    ? "There is no font with that name.\nChoose a font from the list of fonts."
                : StyleOf(dialog) < 0
                    ? "There is no style of this font by that name.\nChoose a style from the list of styles."
                    : "Size must be a number.";
            Tell(dialog, problem, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The limit is checked here too, because a size can be typed rather than picked from the
        // list.
        if ((m_record.Flags & CF_LIMITSIZE) && (points < m_record.nSizeMin || points > m_record.nSizeMax)) {
            Tell(dialog,
                 "Size must be between " + std::to_string(m_record.nSizeMin) + " and " +
                     std::to_string(m_record.nSizeMax) + " points.",
                 MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        *m_record.lpLogFont = font;
        // Tenths of a point, so 12 points gives 120.
        m_record.iPointSize = points * 10;
        bool bold = font.lfWeight > FW_NORMAL;
        m_record.nFontType = static_cast<WORD>(SCREEN_FONTTYPE | (bold ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                               (font.lfItalic ? ITALIC_FONTTYPE : 0));
        if (m_record.Flags & CF_EFFECTS) {
            // The colour is read only with effects. With no selection, rgbColors keeps the
            // caller's value.
            LRESULT colour = SendDlgItemMessage(dialog, cmb4, CB_GETCURSEL, 0, 0);
            if (colour >= 0)
                m_record.rgbColors = Colours[static_cast<std::size_t>(colour)].colour;
        }
        if ((m_record.Flags & CF_USESTYLE) && m_record.lpszStyle)
            std::strcpy(m_record.lpszStyle, Styles[static_cast<std::size_t>(StyleOf(dialog))]);
        EndDialog(dialog, IDOK);
    }

    CHOOSEFONT& m_record;
    std::vector<Face> m_faces;
    HFONT m_sample;
};

BOOL RunFontDialog(CHOOSEFONT* record)
{
    // The checks run in order, and the first failure sets its error and returns FALSE before
    // anything is shown.
    if (!RecordFits(record, record ? record->lStructSize : 0, sizeof(CHOOSEFONT)))
        return FALSE;
    if (!record->lpLogFont) {
        SetError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if ((record->Flags & CF_ENABLEHOOK) && !record->lpfnHook) {
        SetError(CDERR_NOHOOK);
        return FALSE;
    }
    // With the limit on, equal minimum and maximum values are accepted.
    if ((record->Flags & CF_LIMITSIZE) && record->nSizeMax < record->nSizeMin) {
        SetError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    std::vector<Face> faces;
    HDC screen = GetDC(HWND());
    // Each font family on the screen becomes one face in the list.
    EnumFontFamilies(screen, nullptr, CollectFace, reinterpret_cast<LPARAM>(&faces));
    ReleaseDC(HWND(), screen);
    if (record->Flags & CF_FIXEDPITCHONLY)
        std::erase_if(faces, [](const Face& face) { return (face.pitchAndFamily & 0x03) != FIXED_PITCH; });
    if (faces.empty()) {
        SetError(CFERR_NOFONTS);
        return FALSE;
    }
    // With a template handle, the hInstance field holds the handle.
    TemplateChoice choice = ChooseTemplate(
        FORMATDLGORD31, record->Flags & CF_ENABLETEMPLATEHANDLE, HGLOBAL(record->hInstance.value()),
        record->Flags & CF_ENABLETEMPLATE, record->hInstance, record->lpTemplateName);
    FontDialog dialog(*record, std::move(faces));
    HookProcedure hook = (record->Flags & CF_ENABLEHOOK) ? record->lpfnHook : nullptr;
    // Only IDOK gives TRUE.
    return dialog.Run(record->hwndOwner, choice, hook, reinterpret_cast<LPARAM>(record)) == IDOK ? TRUE
                                                                                                 : FALSE;
}

} // namespace

} // namespace user::commdlg

// The exported entry point; it runs RunFontDialog through CallExport with FALSE as its fallback.
BOOL ChooseFont(CHOOSEFONT* font)
{
    return win::CallExport("USER", "ChooseFont", FALSE, [&] { return user::commdlg::RunFontDialog(font); });
}
