// Fonts and text: making and measuring fonts, drawing runs of text, tabbed
// text and formatted text in a rectangle.
#include "metafile.h"
#include "text.h"

#include "win/gdi.h"
#include "win/gdiinternal.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <utility>

using namespace gdi;

namespace {

// The characters of a call: `count` of them, or up to the terminating zero
// when negative; never more than a 16-bit count.
std::string_view TextOf(LPCSTR text, int count)
{
    if (!text)
        return {};
    // A negative count stops at the first zero byte or at 0x7FFF characters, whichever comes
    // first. A non-negative count is taken as given, up to 0x7FFF, even past a zero byte. For
    // example, 40000 becomes 32767.
    std::size_t length =
        count < 0 ? strnlen(text, 0x7FFF) : std::min<std::size_t>(static_cast<std::size_t>(count), 0x7FFF);
    return std::string_view(text, length);
}

TEXTMETRIC ToRecord(const DeviceContext& dc, const fonts::RealizedFont& font, bool trueType, bool widest = true)
{
    const fonts::TextMetrics& m = font.Metrics();
    // Vertical and horizontal lengths are mapped to logical units separately and then cut to 16
    // bits.
    auto y = [&](int v) { return static_cast<std::int16_t>(LengthToLogical(dc, v, true)); };
    auto x = [&](int v) { return static_cast<std::int16_t>(LengthToLogical(dc, v, false)); };
    TEXTMETRIC t{};
    t.tmHeight = y(m.height);
    t.tmAscent = y(m.ascent);
    t.tmDescent = y(m.descent);
    t.tmInternalLeading = y(m.internalLeading);
    t.tmExternalLeading = y(m.externalLeading);
    t.tmAveCharWidth = x(m.aveCharWidth);
    // With `widest` false, MaxCharWidth is never computed and the field stays 0.
    t.tmMaxCharWidth = widest ? x(font.MaxCharWidth()) : 0;
    t.tmWeight = static_cast<std::int16_t>(m.weight);
    t.tmItalic = m.italic ? 1 : 0;
    t.tmUnderlined = m.underlined ? 1 : 0;
    t.tmStruckOut = m.struckOut ? 1 : 0;
    t.tmFirstChar = m.firstChar;
    t.tmLastChar = m.lastChar;
    t.tmDefaultChar = m.defaultChar;
    t.tmBreakChar = m.breakChar;
    // The record's pitch bit means variable pitch.
    t.tmPitchAndFamily = static_cast<BYTE>((m.pitchAndFamily & 0xF0) |
                                           ((m.pitchAndFamily & 0x03) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH) |
                                           (trueType ? TMPF_TRUETYPE : 0));
    t.tmCharSet = m.charSet;
    t.tmOverhang = x(m.overhang);
    t.tmDigitizedAspectX = static_cast<std::int16_t>(m.digitizedAspectX);
    t.tmDigitizedAspectY = static_cast<std::int16_t>(m.digitizedAspectY);
    return t;
}

// "System" and "MS Sans Serif" stand for the system's raster faces.
bool IsTrueTypeFace(const std::string& face)
{
    // Any face other than these two names counts as TrueType.
    return face != "System" && face != "MS Sans Serif";
}

// Extent of a run in logical units, packed cx low, cy high.
DWORD PackedExtent(const DeviceContext& dc, int width, int height)
{
    // Each dimension is truncated to a 16-bit word, so both fit in one DWORD.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(LengthToLogical(dc, width, false)),
                                       static_cast<WORD>(LengthToLogical(dc, height, true))));
}

// Where a tab at `x` (logical, relative to the tab origin) moves to.
int NextTabStop(int x, int tabCount, const int* tabStops, int defaultInterval)
{
    // With no usable stops, tabs fall on multiples of the default interval, never less than 1. For
    // example, x = 64 with interval 64 goes to 128.
    if (!tabStops || tabCount <= 0 || (tabCount == 1 && tabStops[0] <= 0)) {
        int interval = std::max(1, defaultInterval);
        return (x / interval + 1) * interval;
    }
    if (tabCount == 1)
        return (x / tabStops[0] + 1) * tabStops[0];
    for (int i = 0; i < tabCount; ++i)
        if (tabStops[i] > x)
            return tabStops[i];
    // Past the last stop the last interval repeats.
    int interval = std::max(1, tabStops[tabCount - 1] - tabStops[tabCount - 2]);
    int last = tabStops[tabCount - 1];
    return last + ((x - last) / interval + 1) * interval;
}

int DefaultTabInterval(HDC hdc)
{
    TEXTMETRIC metrics{};
    internal::GetTextMetricsExceptWidest(hdc, &metrics);
    // Eight average character widths, measured without the widest-character pass. For example, an
    // average width of 7 gives 56.
    return 8 * metrics.tmAveCharWidth;
}

// Lays out tabbed text: calls `segment(x, text)` for each piece between
// tabs at its logical offset and returns the total width.
template <class Segment>
int LayOutTabs(HDC hdc, std::string_view text, int x, int tabCount, const int* tabStops, int tabOrigin,
               Segment&& segment)
{
    // Each piece is measured with GetTextExtentPoint and reported with its start and width. When a
    // tab follows, an empty piece is reported whose width is the gap to the next stop. For
    // example, "ab\tc" from x = 0, with "ab" 14 wide and default stops of 56, reports "ab" at 0, a
    // gap of 42 at 14, and "c" at 56.
    int defaultInterval = DefaultTabInterval(hdc);
    int position = x;
    for (;;) {
        std::size_t tab = text.find('\t');
        std::string_view piece = text.substr(0, tab);
        SIZE size{};
        GetTextExtentPoint(hdc, piece.data(), static_cast<int>(piece.size()), &size);
        segment(position, piece, size.cx);
        position += size.cx;
        if (tab == std::string_view::npos)
            break;
        // Stops count from tabOrigin, so the position is made relative for the lookup and then
        // shifted back.
        int stop = NextTabStop(position - tabOrigin, tabCount, tabStops, defaultInterval) + tabOrigin;
        segment(position, std::string_view(), stop - position);
        position = stop;
        text.remove_prefix(tab + 1);
    }
    return position - x;
}

void CopyFaceName(char (&to)[LF_FACESIZE], LPCSTR from)
{
    // Zero-filling keeps the name terminated even when strncpy fills LF_FACESIZE - 1 bytes. A null
    // source leaves an empty name.
    std::memset(to, 0, LF_FACESIZE);
    if (from)
        std::strncpy(to, from, LF_FACESIZE - 1);
}

// Returns 0 when there is no context or callback. Otherwise it returns the last callback's value,
// or 1 if no face was offered to the callback.
int EnumerateFaces(HDC hdc, LPCSTR name, FONTENUMPROC proc, LPARAM data)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !proc)
        return 0;
    std::vector<std::pair<std::string, int>> fonts; // face and weight-italic style
    for (const std::string& face : OfferedFaces()) {
        // Face names match case-insensitively.
        if (name && ::strcasecmp(name, face.c_str()) != 0)
            continue;
        // With no name, each face gets one entry. With a name, a TrueType face gets four styles:
        // bit 0 means bold and bit 1 means italic.
        if (!name || !IsTrueTypeFace(face)) {
            fonts.emplace_back(face, 0);
        } else {
            for (int style = 0; style < 4; ++style)
                fonts.emplace_back(face, style);
        }
    }
    int result = 1;
    for (const auto& [face, style] : fonts) {
        LOGFONT record{};
        record.lfWeight = static_cast<std::int16_t>(style & 1 ? FW_BOLD : FW_NORMAL);
        record.lfItalic = style & 2 ? 1 : 0;
        CopyFaceName(record.lfFaceName, face.c_str());
        fonts::LogicalFont request;
        request.faceName = face;
        request.weight = record.lfWeight;
        request.italic = record.lfItalic != 0;
        // Faces are realized at height 13, except System at 0. A face that fails to realize is
        // skipped without calling the callback.
        request.height = face == "System" ? 0 : 13;
        auto realized = RealizeFont(request);
        if (!realized)
            continue;
        const fonts::TextMetrics& m = realized->Metrics();
        record.lfWeight = static_cast<std::int16_t>(m.weight); // the system font's is bold
        record.lfHeight = static_cast<std::int16_t>(m.height);
        record.lfWidth = static_cast<std::int16_t>(m.aveCharWidth);
        record.lfPitchAndFamily = m.pitchAndFamily;
        record.lfOutPrecision = IsTrueTypeFace(face) ? OUT_STROKE_PRECIS : OUT_STRING_PRECIS;
        record.lfClipPrecision = CLIP_STROKE_PRECIS;
        record.lfQuality = DRAFT_QUALITY;
        TEXTMETRIC metrics = ToRecord(*dc, *realized, IsTrueTypeFace(face));
        result = proc(&record, &metrics, IsTrueTypeFace(face) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
        // A callback returning 0 stops the enumeration, and that 0 is returned.
        if (result == 0)
            break;
    }
    return result;
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return nullptr;
    auto object = std::make_unique<FontObject>();
    object->logFont = *font;
    // The last face byte is forced to zero, so a name without a terminator is still cut off
    // safely.
    object->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return HFONT(Register(std::move(object), handles::Kind::Font));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision, BYTE clipPrecision,
                 BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    LOGFONT font{};
    // Each int is cast to 16 bits before it goes into the LOGFONT.
    font.lfHeight = static_cast<std::int16_t>(height);
    font.lfWidth = static_cast<std::int16_t>(width);
    font.lfEscapement = static_cast<std::int16_t>(escapement);
    font.lfOrientation = static_cast<std::int16_t>(orientation);
    font.lfWeight = static_cast<std::int16_t>(weight);
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = outputPrecision;
    font.lfClipPrecision = clipPrecision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitchAndFamily;
    CopyFaceName(font.lfFaceName, faceName);
    return CreateFontIndirect(&font);
}

namespace {

BOOL MeasureTextMetrics(HDC hdc, TEXTMETRIC* metrics, bool widest)
{
    DeviceContext* dc = LookupDC(hdc);
    const fonts::RealizedFont* font = dc ? SelectedFont(*dc) : nullptr;
    // Fails when there is no context, no selected font, or no output record.
    if (!font || !metrics)
        return FALSE;
    *metrics = ToRecord(*dc, *font, IsTrueTypeFace(font->FaceName()), widest);
    return TRUE;
}

} // namespace

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    return MeasureTextMetrics(hdc, metrics, true);
}

BOOL gdi::internal::GetTextMetricsExceptWidest(HDC hdc, TEXTMETRIC* metrics)
{
    return MeasureTextMetrics(hdc, metrics, false);
}

int GetTextFace(HDC hdc, int size, LPSTR faceName)
{
    DeviceContext* dc = LookupDC(hdc);
    const fonts::RealizedFont* font = dc ? SelectedFont(*dc) : nullptr;
    if (!font)
        return 0;
    const std::string& name = font->FaceName();
    // A null buffer asks for the size needed, counting the terminator.
    if (!faceName)
        return static_cast<int>(name.size()) + 1;
    if (size <= 0)
        return 0;
    // At most size - 1 characters are copied and then terminated. The return value leaves out the
    // terminator. For example, "Arial" with size 4 gives "Ari" and 3.
    int copied = std::min(static_cast<int>(name.size()), size - 1);
    std::memcpy(faceName, name.data(), static_cast<std::size_t>(copied));
    faceName[copied] = 0;
    return copied;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths)
{
    DeviceContext* dc = LookupDC(hdc);
    const fonts::RealizedFont* font = dc ? SelectedFont(*dc) : nullptr;
    // Only codes up to 0xFF are accepted. `widths` must hold last - first + 1 entries.
    if (!font || !widths || first > last || last > 0xFF)
        return FALSE;
    for (UINT ch = first; ch <= last; ++ch)
        widths[ch - first] = LengthToLogical(*dc, font->Advance(static_cast<unsigned char>(ch)), false);
    return TRUE;
}

int EnumFonts(HDC hdc, LPCSTR faceName, FONTENUMPROC proc, LPARAM data)
{
    return EnumerateFaces(hdc, faceName, proc, data);
}

int EnumFontFamilies(HDC hdc, LPCSTR familyName, FONTENUMPROC proc, LPARAM data)
{
    return EnumerateFaces(hdc, familyName, proc, data);
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count)
{
    DeviceContext* dc = LookupDC(hdc);
    const fonts::RealizedFont* font = dc ? SelectedFont(*dc) : nullptr;
    if (!font)
        return 0;
    TextRun run = LayOutRun(*dc, *font, TextOf(text, count));
    // The width comes from laying out the run, and the height is the font's full height, whatever
    // the characters are.
    return PackedExtent(*dc, run.width, font->Metrics().height);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size)
{
    // With a valid context but no font, this still returns TRUE with a zero size. Each dimension
    // is sign-extended from its 16-bit half.
    if (!size || !LookupDC(hdc))
        return FALSE;
    DWORD extent = GetTextExtent(hdc, text, count);
    size->cx = static_cast<std::int16_t>(LOWORD(extent));
    size->cy = static_cast<std::int16_t>(HIWORD(extent));
    return TRUE;
}

int SetTextCharacterExtra(HDC hdc, int extra)
{
    DeviceContext* dc = LookupDC(hdc);
    // 0x8000 marks an unknown context. On success the previous extra spacing is returned.
    if (!dc)
        return 0x8000;
    Narrow(extra);
    dc->Trace("SetTextCharacterExtra", extra);
    return std::exchange(dc->state.characterExtra, extra);
}

int GetTextCharacterExtra(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->state.characterExtra : 0x8000;
}

int SetTextJustification(HDC hdc, int breakExtra, int breakCount)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return 0;
    Narrow(breakExtra, breakCount);
    dc->Trace("SetTextJustification", breakExtra, breakCount);
    // A break count of zero or less clears both the extra space and the count.
    dc->state.breakExtra = breakCount > 0 ? breakExtra : 0;
    dc->state.breakCount = std::max(breakCount, 0);
    return 1;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* widths)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !dc->Target() || (!text && count > 0))
        return FALSE;
    Narrow(x, y);
    // The unsigned count is capped at 0x7FFF first, so it cannot turn negative and be read as
    // zero-terminated.
    std::string_view run = TextOf(text, static_cast<int>(std::min<UINT>(count, 0x7FFF)));
    if (!rect)
        options &= ~(ETO_OPAQUE | ETO_CLIPPED);
    // The copy gives Trace a zero-terminated string, because the view may not end in a zero.
    std::string copy(run);
    dc->Trace("ExtTextOut", x, y, options, rect, copy.c_str(), static_cast<int>(run.size()));
    if (dc->metafile)
        dc->metafile->ExtTextOut(x, y, options, rect, run, widths);
    DrawTextRun(*dc, TextOutput{x, y, options, rect, run, widths});
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    DeviceContext* dc = LookupDC(hdc);
    // Unlike TextOf, a negative count is rejected here rather than read as zero-terminated.
    if (!dc || !dc->Target() || count < 0 || (!text && count > 0))
        return FALSE;
    Narrow(x, y);
    std::string_view run = TextOf(text, count);
    std::string copy(run);
    dc->Trace("TextOut", x, y, copy.c_str(), static_cast<int>(run.size()));
    if (dc->metafile)
        dc->metafile->TextOut(x, y, run);
    DrawTextRun(*dc, TextOutput{x, y, 0, nullptr, run, nullptr});
    return TRUE;
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabCount, const int* tabStops)
{
    DeviceContext* dc = LookupDC(hdc);
    const fonts::RealizedFont* font = dc ? SelectedFont(*dc) : nullptr;
    if (!font)
        return 0;
    // The layout starts at 0 with tab origin 0, and the callback ignores its pieces. Only the
    // returned width, already in logical units, is used.
    int width =
        LayOutTabs(hdc, TextOf(text, count), 0, tabCount, tabStops, 0, [](int, std::string_view, int) {});
    return static_cast<DWORD>(MAKELONG(
        static_cast<WORD>(width), static_cast<WORD>(LengthToLogical(*dc, font->Metrics().height, true))));
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount, const int* tabStops,
                   int tabOrigin)
{
    DeviceContext* dc = LookupDC(hdc);
    const fonts::RealizedFont* font = dc ? SelectedFont(*dc) : nullptr;
    if (!font || !dc->Target())
        return 0;
    Narrow(x, y, tabOrigin);
    std::string_view all = TextOf(text, count);
    int height = LengthToLogical(*dc, font->Metrics().height, true);
    auto packed = [&](int width) {
        return static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
    };
    if (all.find('\t') == std::string_view::npos) {
        // Text without tabs is drawn by one TextOut, so that call's own alignment and
        // current-position handling apply.
        TextOut(hdc, x, y, all.data(), static_cast<int>(all.size()));
        return packed(LOWORD(GetTextExtent(hdc, all.data(), static_cast<int>(all.size()))));
    }
    // Pieces are drawn left-aligned from their tab stops; in opaque mode the
    // gaps the tabs leave are filled with the background too. With the
    // current position, the text starts there and moves it to its end.
    UINT align = dc->state.textAlign;
    if (align & TA_UPDATECP) {
        x = dc->state.currentPosition.x;
        y = dc->state.currentPosition.y;
    }
    // The centring and current-position bits are removed while the pieces are drawn. This way each
    // piece starts at its own x and the current position does not move piece by piece. The
    // caller's alignment is restored afterwards.
    UINT pieceAlign = align & ~(TA_CENTER | TA_UPDATECP);
    if (pieceAlign != align)
        SetTextAlign(hdc, pieceAlign);
    int ascent = LengthToLogical(*dc, font->Metrics().ascent, true);
    // The cell's top follows the vertical alignment. For example, with y = 100, ascent 13 and
    // height 16, baseline gives 87, bottom gives 84, and top gives 100.
    int top = (pieceAlign & TA_BASELINE) == TA_BASELINE ? y - ascent
              : (pieceAlign & TA_BOTTOM)                ? y - height
                                                        : y;
    int width =
        LayOutTabs(hdc, all, x, tabCount, tabStops, tabOrigin, [&](int at, std::string_view piece, int w) {
            if (!piece.empty()) {
                TextOut(hdc, at, y, piece.data(), static_cast<int>(piece.size()));
            } else if (w > 0 && dc->state.backgroundMode == OPAQUE) {
                RECT gap;
                gap.left = static_cast<std::int16_t>(at);
                gap.top = static_cast<std::int16_t>(top);
                gap.right = static_cast<std::int16_t>(at + w);
                gap.bottom = static_cast<std::int16_t>(top + height);
                // An empty ExtTextOut with ETO_OPAQUE only fills the gap rectangle with the
                // background.
                ExtTextOut(hdc, at, y, ETO_OPAQUE, &gap, "", 0, nullptr);
            }
        });
    if (pieceAlign != align)
        SetTextAlign(hdc, align);
    if (align & TA_UPDATECP)
        MoveToEx(hdc, x + width, y, nullptr);
    return packed(width);
}
