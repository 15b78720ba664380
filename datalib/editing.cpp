// Edits that move stored values: the vertices of a polygon and the elements
// of a list keyword. Every value is stored through the evaluator, so that it
// is part of the edit, with the status it had.
#include "editing.h"

#include "expriva/expriva.h"
#include "processor.h"
#include "tessaro/tessaro.h"

#include <bit>
#include <string>

using namespace qenvyn;
using namespace tessaro;

namespace tessaro {

SHORT StoreWithStatus(LONG c, LONG k, LONG r, SHORT element, std::int32_t bits, LONG status, bool viaExport,
                      SHORT finalFlag, LONG sourceKeyword, SHORT sourceElement)
{
    KeywordRecord keyword = KeywordAt(k);
    if (!keyword || status < StatusCommandDefault || status > StatusLinkedExpression)
        return 0;
    std::int32_t type = keyword.DataType();
    // Texts are not moved cell by cell: a cell of one is no text.
    if (!IsNumberDataType(type) && !IsSymbolDataType(type))
        return 0;
    LONG kind = StatusCommandDefault;
    SHORT isFloat = 0;
    void* value = &bits;
    std::string text;
    switch (status) {
    case StatusLibrary:
    case StatusLinked:
        kind = status;
        break;
    case StatusEntered:
        kind = StatusEntered;
        // Numbers (whole numbers too) are kept as floats; a symbol goes as
        // its index.
        isFloat = IsNumberDataType(type) ? 1 : 0;
        break;
    case StatusLibraryExpression:
    case StatusEnteredExpression:
    case StatusLinkedExpression: {
        // An expression is stored again from its text, under a new handle.
        char buffer[ExpressionTextCapacity] = {};
        if (TESSAROGETEXPRESSIONTEXT(c, sourceKeyword, sourceElement, r, buffer, status, -1) <= 0)
            return 0;
        text = buffer;
        value = text.data();
        kind = status;
        break;
    }
    default:
        // A value that came from a default keeps the value, as a default.
        kind = StatusCommandDefault;
        break;
    }
    auto length = static_cast<LONG>(text.size());
    auto lengthHigh = static_cast<SHORT>(length >> 16);
    auto lengthLow = static_cast<SHORT>(length & 0xFFFF);
    if (viaExport)
        return VYNSETDATA(c, k, value, r, 0, 0, 1, element, 0, static_cast<SHORT>(kind), 0, 0, lengthHigh,
                          lengthLow, 0, 0, isFloat, 1, finalFlag);
    NoteModelChanged();
    return static_cast<SHORT>(VYNEXPSETDATA(c, k, element, r, value, lengthHigh, lengthLow, 0,
                                            static_cast<SHORT>(kind), isFloat, 1, 0, 0, 0, 0, 0, 0,
                                            TheProcessor().block.data(), finalFlag));
}

SHORT CopyListElement(LONG c, LONG k, SHORT from, SHORT to, LONG r, SHORT flag, bool viaExport)
{
    KeywordRecord keyword = ValidCommand(c) ? KeywordAt(k) : KeywordRecord{};
    // Element -1 would be the list's own count cell.
    if (!keyword || !IsListDataType(keyword.DataType()) || from < 0 || to < 0 ||
        from >= VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, 0, -1, 0))
        return 0;
    std::int32_t bits = 0;
    SHORT status = VYNRETRIEVEDATA(c, k, &bits, r, 0, from, 0, -1, -1, -1, -1, 0, 2);
    if (status == 0)
        return 0;
    return StoreWithStatus(c, k, r, to, bits, status, viaExport, flag, k, from) != 0 ? 1 : 0;
}

} // namespace tessaro

namespace {

constexpr float MissingCoordinate = ValueRequired;

struct Vertex {
    SHORT status = 0;  // of the x, which says whether the vertex is in use
    SHORT statusY = 0; // of the y: it may differ (an expression)
    float x = 0.0f;
    float y = 0.0f;
    // In use: it holds a value, and its x is none of the reserved values.
    bool InUse() const { return status != 0 && ISVYNRESERVEDVALUE(x) == 0; }
    // Entered, from a library or linked, rather than a default or nothing.
    bool Entered() const
    {
        return status != StatusNone && status != StatusCommandDefault &&
               status != StatusCommandDefaultExpression && status != StatusUserDefault &&
               status != StatusUserDefaultExpression;
    }
};

Vertex ReadVertex(LONG c, LONG k, LONG r)
{
    Vertex vertex;
    vertex.status = VYNRETRIEVEDATA(c, k, &vertex.x, r, 0, -1, 0, -1, -1, -1, -1, 0, 2);
    vertex.statusY = VYNRETRIEVEDATA(c, k, &vertex.y, r, 1, -1, 0, -1, -1, -1, -1, 0, 2);
    return vertex;
}

// Stores a vertex into keyword k, each coordinate with its status; an
// expression is taken from the same element of keyword `from`.
void StoreVertex(LONG c, LONG k, LONG r, const Vertex& vertex, LONG from)
{
    StoreWithStatus(c, k, r, 0, std::bit_cast<std::int32_t>(vertex.x), vertex.status, true, 0, from, 0);
    StoreWithStatus(c, k, r, 1, std::bit_cast<std::int32_t>(vertex.y), vertex.statusY, true, 0, from, 1);
}

Vertex Entered(float x, float y)
{
    return {StatusEntered, StatusEntered, x, y};
}

// A freed vertex holds nothing: status 0.
void FreeVertex(LONG c, LONG k, LONG r)
{
    for (SHORT element : {SHORT{0}, SHORT{1}})
        VYNSETDATA(c, k, nullptr, r, 0, 0, 1, element, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
}

SHORT RemoveVertex(LONG c, LONG v, LONG first, LONG last, LONG r, bool evaluate)
{
    if (!ReadVertex(c, first + 3, r).InUse())
        return 3;
    if (evaluate)
        TESSARORESETMODSTRUCT();
    for (LONG w = v + 1; w <= last; ++w) {
        Vertex next = ReadVertex(c, w, r);
        if (!next.Entered()) {
            FreeVertex(c, w - 1, r);
            return 0;
        }
        StoreVertex(c, w - 1, r, next, w);
    }
    FreeVertex(c, last, r);
    return 0;
}

SHORT InsertVertex(LONG c, LONG v, LONG first, LONG last, LONG r, bool evaluate, float x, float y)
{
    if (ReadVertex(c, last, r).InUse())
        return 2;
    if (evaluate)
        TESSARORESETMODSTRUCT();
    Vertex old = ReadVertex(c, v, r);
    Vertex previous;
    bool found = false;
    if (v != first) {
        previous = ReadVertex(c, v - 1, r);
        found = previous.InUse();
    }
    for (LONG w = last - 1; w >= v; --w) {
        Vertex moved = ReadVertex(c, w, r);
        if (!moved.InUse())
            continue;
        StoreVertex(c, w + 1, r, moved, w);
        // Before the first vertex comes the last one in use: the polygon is
        // closed.
        if (!found) {
            previous = moved;
            found = true;
        }
    }
    if (found) {
        if (x == MissingCoordinate && y == MissingCoordinate) {
            x = (previous.x + old.x) / 2.0f;
            y = (previous.y + old.y) / 2.0f;
        }
        StoreVertex(c, v, r, Entered(x, y), v);
    }
    return 0;
}

} // namespace

SHORT VYNINSERTADDORREMOVEPOLYGONVERTEX(LONG c, LONG v, SHORT operation, SHORT evaluateFlag, float x, float y)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        if (!ValidCommand(c))
            return 0;
        LONG r = ActiveReference(c);
        LONG first = GETFIRSTVYNKEYWORD(c, r);
        LONG last = first + CommandAt(c).KeywordCount() - 1;
        if (r <= 0 || first <= 0 || v < first || v > last)
            return 0;
        bool evaluate = evaluateFlag != 0;
        SHORT result = 0;
        if (operation == 1) {
            if (x == MissingCoordinate || y == MissingCoordinate)
                return 4;
            StoreVertex(c, v, r, Entered(x, y), v);
        } else if (!ReadVertex(c, v, r).InUse()) {
            return 1;
        } else if (operation == 0) {
            result = InsertVertex(c, v, first, last, r, evaluate, x, y);
        } else {
            result = RemoveVertex(c, v, first, last, r, evaluate);
        }
        if (result == 0 && evaluate) {
            TESSAROEVALUATEENTIRECOMMAND(c, r, 1, 0, 1);
            TESSARORESETMODSTRUCT();
        }
        return result;
    });
}

SHORT COPYOPTIONALLISTELEMENT(LONG c, LONG k, SHORT from, SHORT to, LONG r, SHORT flag)
{
    return win::CallExport(ModuleName, __func__, SHORT{0},
                           [&] { return CopyListElement(c, k, from, to, r, flag, true); });
}

SHORT SHIFTOPTIONALLIST(LONG c, LONG k, SHORT first, SHORT shift, SHORT count, LONG r, SHORT flag)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        LONG n = count == -1 ? VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, 0, -1, 0) : count;
        if (shift < 0) {
            for (LONG i = first; i < n; ++i)
                if (!CopyListElement(c, k, static_cast<SHORT>(i), static_cast<SHORT>(i + shift), r, flag,
                                     true))
                    return 0;
        } else {
            // From the far end, so that no element is overwritten before it
            // is copied.
            for (LONG i = n - shift - 1; i >= first; --i)
                if (!CopyListElement(c, k, static_cast<SHORT>(i), static_cast<SHORT>(i + shift), r, flag,
                                     true))
                    return 0;
        }
        return 1;
    });
}
