/*
 * Wraps entries of the graph kit module in GraphKit methods. Each method first appends a record of
 * the call to an optional log, then looks the entry up by number and calls it. Begin records the
 * entry number with its scalar and text arguments. NoteArray and NoteTexts add array elements
 * afterwards, since only the method knows their counts. Invoke resolves the procedure through
 * KitEntry with graphkit::ModuleName and returns a Failure value without calling when nothing is
 * found. The log pointer lives in the base viewer state and is set by SetCallLog; while it is null
 * nothing is recorded.
 */
#include "base/graphkitcalls.h"

#include "base/viewerstate.h"
#include "kitentry.h"

#include <type_traits>

using namespace graphkit::entry;

namespace {

// A reference to the KitCallLog member of TheBaseState, so SetCallLog here and any reader of the
// viewer state share one pointer; constinit makes the binding happen at constant initialisation,
// before any call can use it.
constinit std::vector<KitCall>*& g_log = TheBaseState.KitCallLog;

// Arithmetic arguments of any type (int16, int32, double) take this overload and are converted to
// double. The pointer template below takes array arguments, so an array is never noted here.
void Note(KitCall& call, double value)
{
    call.numbers.push_back(value);
}
// For a const char* argument this non-template overload wins the tie with the pointer template. A
// null text is logged as an empty string, so texts keeps one entry per text argument.
void Note(KitCall& call, const char* text)
{
    call.texts.emplace_back(text ? text : "");
}
// Arrays: the member notes their elements, knowing their count.
template <class T> void Note(KitCall&, const T*) {}

// The call as the log keeps it, null while no log is set.
template <class... Args> KitCall* Begin(WORD number, Args... args)
{
    // When no log is set, nothing is noted and null is returned; NoteArray and NoteTexts accept
    // that null, so callers need no test of their own.
    if (!g_log)
        return nullptr;
    // The record is default-constructed at the log's end. The returned pointer stays valid only
    // until the vector grows, so each caller finishes noting arrays before the next Begin. The
    // fold below notes the arguments left to right, so numbers follow the parameter list:
    // ClosePage(3) logs its entry number with numbers {3}.
    KitCall& call = g_log->emplace_back();
    call.entry = number;
    (Note(call, args), ...);
    return &call;
}

// Elements are appended as doubles after the scalars Begin noted. Nothing is added when the call
// is not logged or the array is null, and a count of zero or less adds nothing.
template <class T> void NoteArray(KitCall* call, int count, const T* items)
{
    if (!call || !items)
        return;
    for (int k = 0; k < count; ++k)
        call->numbers.push_back(static_cast<double>(items[k]));
}

// Each string goes through Note, so a null element becomes an empty text and the count of texts
// still matches `count`.
void NoteTexts(KitCall* call, int count, Strings strings)
{
    if (!call || !strings)
        return;
    for (int k = 0; k < count; ++k)
        Note(*call, strings[k]);
}

// What a missing kit or entry answers.
template <class Result> Result Failure()
{
    // Double-valued entries answer a pointer to their value, so a missing one answers the address
    // of a static zero that Read turns into 0.0.
    if constexpr (std::is_same_v<Result, DoubleResult>) {
        static const double zero = 0.0;
        return &zero;
    } else if constexpr (std::is_pointer_v<Result> || std::is_class_v<Result>) {
        // Pointer results such as HMETAFILE come back null, and class results come back
        // value-initialised.
        return Result{};
    } else {
        // Integral results such as int16 answer -1, the value callers see when the kit or the
        // entry is absent.
        return Result(-1);
    }
}

// The result type is what Procedure returns for exactly these argument types. A null procedure
// from KitEntry, whether the module or the entry is missing, gives Failure<Result> instead of a
// call.
template <class Procedure, class... Args> auto Invoke(WORD number, Args... args)
{
    using Result = std::invoke_result_t<Procedure, Args...>;
    auto procedure = KitEntry<Procedure>(graphkit::ModuleName, number);
    return procedure ? procedure(args...) : Failure<Result>();
}

// A logged call of an entry without arrays.
template <class Procedure, class... Args> auto Call(WORD number, Args... args)
{
    // Logging comes before the lookup, so a call is recorded even when the kit is absent and
    // Failure answers.
    Begin(number, args...);
    return Invoke<Procedure>(number, args...);
}

// Reads the double the kit points to at once; a null pointer reads as 0.0.
double Read(DoubleResult result)
{
    return result ? *result : 0.0;
}

} // namespace

// Only the pointer is stored, so the vector must outlive its use here; passing null stops the
// logging.
void GraphKit::SetCallLog(std::vector<KitCall>* log)
{
    g_log = log;
}

// Like the other int16 methods, answers -1 through Failure when the kit or its entry cannot be
// found.
GraphKit::int16 GraphKit::Initialise()
{
    return Call<InitialiseProc>(graphkit::entry::Initialise);
}

GraphKit::int16 GraphKit::ShutDown()
{
    return Call<ShutDownProc>(graphkit::entry::ShutDown);
}

GraphKit::int16 GraphKit::OpenPage(double x0, double y0, double x1, double y1, double resolution, int16 word1,
                                   int16 word2, const char* name)
{
    return Call<OpenPageProc>(graphkit::entry::OpenPage, x0, y0, x1, y1, resolution, word1, word2, name);
}

GraphKit::int16 GraphKit::ClosePage(int16 page)
{
    return Call<ClosePageProc>(graphkit::entry::ClosePage, page);
}

GraphKit::int16 GraphKit::AddViewport(int16 page, double x, double y, double width, double height,
                                      double resolution)
{
    return Call<AddViewportProc>(graphkit::entry::AddViewport, page, x, y, width, height, resolution);
}

GraphKit::int16 GraphKit::SelectViewport(int16 page, int16 viewport)
{
    return Call<SelectViewportProc>(graphkit::entry::SelectViewport, page, viewport);
}

GraphKit::int16 GraphKit::ClearViewport(int16 how)
{
    return Call<ClearViewportProc>(graphkit::entry::ClearViewport, how);
}

GraphKit::int16 GraphKit::SetPaletteEntry(int16 index, int16 red, int16 green, int16 blue)
{
    return Call<SetPaletteEntryProc>(graphkit::entry::SetPaletteEntry, index, red, green, blue);
}

// PageWidth and PageHeight share PageSizeProc and differ only in the entry number; Read turns a
// missing kit into 0.0.
double GraphKit::PageWidth(int16 a, int16 b)
{
    return Read(Call<PageSizeProc>(graphkit::entry::PageWidth, a, b));
}

double GraphKit::PageHeight(int16 a, int16 b)
{
    return Read(Call<PageSizeProc>(graphkit::entry::PageHeight, a, b));
}

double GraphKit::ViewportWidth()
{
    // The record gets the entry number with no numbers, while the entry itself is called with a
    // null double pointer.
    Begin(graphkit::entry::ViewportWidth);
    // The cast fixes the argument type as double*, so the result type Invoke deduces matches
    // ViewportSizeProc's parameter.
    return Read(Invoke<ViewportSizeProc>(graphkit::entry::ViewportWidth, static_cast<double*>(nullptr)));
}

double GraphKit::ViewportHeight()
{
    Begin(graphkit::entry::ViewportHeight);
    return Read(Invoke<ViewportSizeProc>(graphkit::entry::ViewportHeight, static_cast<double*>(nullptr)));
}

double GraphKit::CharacterHeight()
{
    return Read(Call<CharacterSizeProc>(graphkit::entry::CharacterHeight));
}

double GraphKit::CharacterWidth()
{
    return Read(Call<CharacterSizeProc>(graphkit::entry::CharacterWidth));
}

GraphKit::int16 GraphKit::CopyToClipboard(double a, double b, double c, double d, int16 format, int16 word)
{
    return Call<CopyToClipboardProc>(graphkit::entry::CopyToClipboard, a, b, c, d, format, word);
}

// The metafile handle comes straight from the kit, or null through Failure when the kit is
// missing.
HMETAFILE GraphKit::TakeDrawing(int16 word)
{
    return Call<TakeDrawingProc>(graphkit::entry::TakeDrawing, word);
}

GraphKit::int16 GraphKit::Line(double x1, double y1, double x2, double y2, int16 kind, int16 width,
                               int16 colour)
{
    return Call<LineProc>(graphkit::entry::Line, x1, y1, x2, y2, kind, width, colour);
}

GraphKit::int16 GraphKit::Rectangle(double x1, double y1, double x2, double y2, int16 kind, int16 colour)
{
    return Call<RectangleProc>(graphkit::entry::Rectangle, x1, y1, x2, y2, kind, colour);
}

GraphKit::int16 GraphKit::Axis(double x, double y, double length, double tick, int16 divisions,
                               int16 minorTicks, int16 kind, int32 flags)
{
    return Call<AxisProc>(graphkit::entry::Axis, x, y, length, tick, divisions, minorTicks, kind, flags);
}

GraphKit::int16 GraphKit::AxisOneSided(double x, double y, double length, double tick, int16 divisions,
                                       int16 kind, int32 flags)
{
    return Call<AxisPlainProc>(graphkit::entry::AxisOneSided, x, y, length, tick, divisions, kind, flags);
}

GraphKit::int16 GraphKit::AxisFramed(double x, double y, double length, double across, int16 divisions,
                                     int16 kind, int32 flags)
{
    return Call<AxisPlainProc>(graphkit::entry::AxisFramed, x, y, length, across, divisions, kind, flags);
}

GraphKit::int16 GraphKit::AxisGrid(double x, double y, double length, double across, int16 divisions,
                                   int16 kind, int32 flags)
{
    return Call<AxisPlainProc>(graphkit::entry::AxisGrid, x, y, length, across, divisions, kind, flags);
}

GraphKit::int16 GraphKit::AxisPolar(double x, double y, double radius, int16 divisions, int16 minorTicks,
                                    int16 kind, int32 flags)
{
    return Call<AxisPolarProc>(graphkit::entry::AxisPolar, x, y, radius, divisions, minorTicks, kind, flags);
}

GraphKit::int16 GraphKit::Axis3D(double x, double y, double length, double depth, double angle1,
                                 double angle2, double depthStep, int32 counts, int16 flag, int16 kind,
                                 int16 flags, int16 style)
{
    return Call<Axis3DProc>(graphkit::entry::Axis3D, x, y, length, depth, angle1, angle2, depthStep, counts,
                            flag, kind, flags, style);
}

GraphKit::int16 GraphKit::ValueScale(double unitsPerValue)
{
    return Call<ValueScaleProc>(graphkit::entry::ValueScale, unitsPerValue);
}

GraphKit::int16 GraphKit::DataSize(int16 rows, int16 columns)
{
    return Call<DataSizeProc>(graphkit::entry::DataSize, rows, columns);
}

GraphKit::int16 GraphKit::Values(int16 rows, int16 columns, const double* values)
{
    // The element count is taken in int before multiplying, so 200 rows by 300 columns notes 60000
    // values, beyond the int16 range. The record holds rows, columns, then the values in the order
    // given.
    NoteArray(Begin(graphkit::entry::Values, rows, columns), int(rows) * int(columns), values);
    return Invoke<ValuesProc>(graphkit::entry::Values, rows, columns, values);
}

GraphKit::int16 GraphKit::Distances(int16 count, const double* distances)
{
    // The record holds the count, then that many distances.
    NoteArray(Begin(graphkit::entry::Distances, count), count, distances);
    return Invoke<DistancesProc>(graphkit::entry::Distances, count, distances);
}

namespace {
// Patterns, Symbols, Flags and Colours share WordsProc and differ only in the entry number; the
// record holds the count followed by each word as a double.
GraphKit::int16 WordsCall(WORD number, GraphKit::int16 count, Words words)
{
    NoteArray(Begin(number, count), count, words);
    return Invoke<WordsProc>(number, count, words);
}
} // namespace

GraphKit::int16 GraphKit::Patterns(int16 count, Words words)
{
    return WordsCall(graphkit::entry::Patterns, count, words);
}

GraphKit::int16 GraphKit::Symbols(int16 count, Words words)
{
    return WordsCall(graphkit::entry::Symbols, count, words);
}

GraphKit::int16 GraphKit::Flags(int16 count, Words words)
{
    return WordsCall(graphkit::entry::Flags, count, words);
}

GraphKit::int16 GraphKit::Colours(int16 count, Words words)
{
    return WordsCall(graphkit::entry::Colours, count, words);
}

GraphKit::int16 GraphKit::Pie(double a, double b, double radius, int16 style)
{
    return Call<PieProc>(graphkit::entry::Pie, a, b, radius, style);
}

GraphKit::int16 GraphKit::Pie3D(double a, double b, double radius, double view1, double view2, int16 style)
{
    return Call<Pie3DProc>(graphkit::entry::Pie3D, a, b, radius, view1, view2, style);
}

GraphKit::int16 GraphKit::Bars(double x0, double y0, double spacing, double barWidth, double unused,
                               int16 style, int16 series)
{
    return Call<BarsProc>(graphkit::entry::Bars, x0, y0, spacing, barWidth, unused, style, series);
}

GraphKit::int16 GraphKit::Bars3D(double x0, double y0, double spacing, double barWidth, double unused,
                                 double view1, double view2, int16 style, int16 series)
{
    return Call<Bars3DProc>(graphkit::entry::Bars3D, x0, y0, spacing, barWidth, unused, view1, view2, style,
                            series);
}

GraphKit::int16 GraphKit::Lines(double x0, double y0, double spacing, int16 style, int16 colour)
{
    return Call<LinesProc>(graphkit::entry::Lines, x0, y0, spacing, style, colour);
}

GraphKit::int16 GraphKit::LogLinear(double x0, double y0, double spacing, double unused, double param1,
                                    int16 style, int16 colour)
{
    return Call<LogLinearProc>(graphkit::entry::LogLinear, x0, y0, spacing, unused, param1, style, colour);
}

GraphKit::int16 GraphKit::LogLog(double x0, double y0, double unused, double param3, double param2,
                                 double param1, int16 style, int16 colour)
{
    return Call<LogLogProc>(graphkit::entry::LogLog, x0, y0, unused, param3, param2, param1, style, colour);
}

GraphKit::int16 GraphKit::Area(double x0, double y0, double spacing, double unused, int16 style, int16 series)
{
    return Call<AreaProc>(graphkit::entry::Area, x0, y0, spacing, unused, style, series);
}

GraphKit::int16 GraphKit::Scatter(double x0, double y0, int16 style, int16 colour)
{
    return Call<ScatterProc>(graphkit::entry::Scatter, x0, y0, style, colour);
}

GraphKit::int16 GraphKit::Polar(double a, double b, double spacing, int16 style, int16 colour)
{
    return Call<PolarProc>(graphkit::entry::Polar, a, b, spacing, style, colour);
}

GraphKit::int16 GraphKit::HighLowClose(double x0, double y0, double spacing, int16 style, int16 colour)
{
    return Call<HighLowCloseProc>(graphkit::entry::HighLowClose, x0, y0, spacing, style, colour);
}

GraphKit::int16 GraphKit::Tape(double x0, double y0, double spacing, double view1, double view2, int16 style,
                               int16 colour)
{
    return Call<TapeProc>(graphkit::entry::Tape, x0, y0, spacing, view1, view2, style, colour);
}

GraphKit::int16 GraphKit::Area3D(double x0, double y0, double spacing, double unused, double view1,
                                 double view2, int16 style)
{
    return Call<Area3DProc>(graphkit::entry::Area3D, x0, y0, spacing, unused, view1, view2, style);
}

GraphKit::int16 GraphKit::StringsAlongX(double x, double y, double spacing, double a, double b, int16 count,
                                        int16 kind, int16 alignment, int16 colour, Strings strings)
{
    // The nine scalars, count among them, go to numbers; then `count` strings go to texts before
    // the kit receives the same array.
    NoteTexts(Begin(graphkit::entry::StringsAlongX, x, y, spacing, a, b, count, kind, alignment, colour),
              count, strings);
    return Invoke<StringLabelsProc>(graphkit::entry::StringsAlongX, x, y, spacing, a, b, count, kind,
                                    alignment, colour, strings);
}

GraphKit::int16 GraphKit::StringsAlongY(double x, double y, double spacing, double a, double b, int16 count,
                                        int16 kind, int16 alignment, int16 colour, Strings strings)
{
    NoteTexts(Begin(graphkit::entry::StringsAlongY, x, y, spacing, a, b, count, kind, alignment, colour),
              count, strings);
    return Invoke<StringLabelsProc>(graphkit::entry::StringsAlongY, x, y, spacing, a, b, count, kind,
                                    alignment, colour, strings);
}

GraphKit::int16 GraphKit::StringsAcross(double offset, double extent, double a, double b, int16 count,
                                        int16 word, int16 kind, int16 alignment, int16 colour,
                                        Strings strings)
{
    // Same record layout as the label calls above: scalars in parameter order, then `count` texts.
    NoteTexts(
        Begin(graphkit::entry::StringsAcross, offset, extent, a, b, count, word, kind, alignment, colour),
        count, strings);
    return Invoke<StringsAcrossProc>(graphkit::entry::StringsAcross, offset, extent, a, b, count, word, kind,
                                     alignment, colour, strings);
}

GraphKit::int16 GraphKit::NumbersAlongX(double x, double y, double spacing, double a, double b, double first,
                                        double step, int16 decimals, int16 count, int16 kind, int16 alignment,
                                        int16 colour)
{
    return Call<NumberLabelsProc>(graphkit::entry::NumbersAlongX, x, y, spacing, a, b, first, step, decimals,
                                  count, kind, alignment, colour);
}

GraphKit::int16 GraphKit::NumbersAlongY(double x, double y, double spacing, double a, double b, double first,
                                        double step, int16 decimals, int16 count, int16 kind, int16 alignment,
                                        int16 colour)
{
    return Call<NumberLabelsProc>(graphkit::entry::NumbersAlongY, x, y, spacing, a, b, first, step, decimals,
                                  count, kind, alignment, colour);
}

GraphKit::int16 GraphKit::NumbersAcross(double offset, double extent, double a, double b, int16 decimals,
                                        int16 word, int16 kind, int16 alignment, int16 colour)
{
    return Call<NumbersAcrossProc>(graphkit::entry::NumbersAcross, offset, extent, a, b, decimals, word, kind,
                                   alignment, colour);
}

GraphKit::int16 GraphKit::Legend(double x, double y, double width, double height, int16 count, int16 rows,
                                 int16 flags, int16 kind, int16 alignment, int16 colour, Words colours,
                                 Words patterns, Strings labels)
{
    // Legend's record holds its ten scalars, then `count` colours and `count` patterns in numbers,
    // and the labels in texts. With count 3, numbers holds 10 + 3 + 3 = 16 values and texts holds
    // 3.
    KitCall* call =
        Begin(graphkit::entry::Legend, x, y, width, height, count, rows, flags, kind, alignment, colour);
    NoteArray(call, count, colours);
    NoteArray(call, count, patterns);
    NoteTexts(call, count, labels);
    return Invoke<LegendProc>(graphkit::entry::Legend, x, y, width, height, count, rows, flags, kind,
                              alignment, colour, colours, patterns, labels);
}

GraphKit::int16 GraphKit::FontFace(int16 family, const char* face)
{
    // A null face is logged as an empty text but is passed on to the kit as null.
    return Call<FontFaceProc>(graphkit::entry::FontFace, family, face);
}

GraphKit::int16 GraphKit::Font(int16 family, int16 style, int16 percent, int16 pitch)
{
    return Call<FontProc>(graphkit::entry::Font, family, style, percent, pitch);
}

GraphKit::int16 GraphKit::Text(double x, double y, int16 kind, int16 alignment, int16 colour,
                               const char* text)
{
    return Call<TextProc>(graphkit::entry::Text, x, y, kind, alignment, colour, text);
}

double GraphKit::TextHeight(int16 kind, int16 alignment, const char* text)
{
    // Kind and alignment are noted as numbers and the text as a text. The height the kit points to
    // is read through Read, so a missing kit answers 0.0.
    return Read(Call<TextSizeProc>(graphkit::entry::TextHeight, kind, alignment, text));
}

double GraphKit::TextWidth(int16 kind, int16 alignment, const char* text)
{
    // Mirrors TextHeight through the same TextSizeProc type, differing only in the entry number.
    return Read(Call<TextSizeProc>(graphkit::entry::TextWidth, kind, alignment, text));
}
