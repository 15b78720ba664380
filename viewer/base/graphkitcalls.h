// The graph kit as the viewer calls it: one member per numbered entry of
// GSWDLL16, named as its number in graphkit::entry, with the kit's own
// argument order and types. A missing kit or entry answers as a failure
// (-1, a size of 0, no metafile). Double results are read at once, so no
// kit pointer outlives the call.
//
// While a call log is set, every call is added to it before it is made:
// the entry's number, its numeric arguments in order (the elements of its
// arrays after them) and its texts.
#pragma once

#include "graphkit/graphkit.h"

#include <cstdint>
#include <string>
#include <vector>

// One logged call. The log is a vector the caller owns and SetCallLog points at, so each call
// grows it by one record and whole sequences of calls can be compared.
struct KitCall {
    // The number the member is named for in graphkit::entry. It is 0 only in a record not yet
    // filled.
    WORD entry = 0;
    // The int16 and int32 arguments land here as doubles, which hold every 16- and 32-bit integer
    // exactly: Axis's int32 flags of 65536 logs as 65536.0.
    std::vector<double> numbers;
    // The text arguments in argument order, such as OpenPage's name or Text's text.
    std::vector<std::string> texts;
};

// Every member is static and writes to the one log pointer kept in TheBaseState.KitCallLog.
// ResetViewerState rebuilds that record, which also stops the logging.
class GraphKit {
public:
    using int16 = std::int16_t;
    using int32 = std::int32_t;
    using Strings = graphkit::entry::Strings;
    using Words = graphkit::entry::Words;

    // Null stops the logging.
    static void SetCallLog(std::vector<KitCall>* log);

    // The kit and its pages.
    static int16 Initialise();
    static int16 ShutDown();
    static int16 OpenPage(double x0, double y0, double x1, double y1, double resolution, int16 word1,
                          int16 word2, const char* name);
    static int16 ClosePage(int16 page);
    static int16 AddViewport(int16 page, double x, double y, double width, double height, double resolution);
    static int16 SelectViewport(int16 page, int16 viewport);
    static int16 ClearViewport(int16 how);
    static int16 SetPaletteEntry(int16 index, int16 red, int16 green, int16 blue);
    // Both words default to 0, so PageWidth() sends the kit two zeros. The width is read at once,
    // and nothing of the kit is kept.
    static double PageWidth(int16 a = 0, int16 b = 0);
    static double PageHeight(int16 a = 0, int16 b = 0);
    static double ViewportWidth();
    static double ViewportHeight();
    static double CharacterHeight();
    static double CharacterWidth();
    static int16 CopyToClipboard(double a, double b, double c, double d, int16 format, int16 word);
    // The word defaults to 0. A missing kit answers a null HMETAFILE, which a caller has to test
    // before playing or deleting it.
    static HMETAFILE TakeDrawing(int16 word = 0);

    // Lines and shapes.
    static int16 Line(double x1, double y1, double x2, double y2, int16 kind, int16 width, int16 colour);
    static int16 Rectangle(double x1, double y1, double x2, double y2, int16 kind, int16 colour);

    // Axes.
    static int16 Axis(double x, double y, double length, double tick, int16 divisions, int16 minorTicks,
                      int16 kind, int32 flags);
    static int16 AxisOneSided(double x, double y, double length, double tick, int16 divisions, int16 kind,
                              int32 flags);
    static int16 AxisFramed(double x, double y, double length, double across, int16 divisions, int16 kind,
                            int32 flags);
    static int16 AxisGrid(double x, double y, double length, double across, int16 divisions, int16 kind,
                          int32 flags);
    static int16 AxisPolar(double x, double y, double radius, int16 divisions, int16 minorTicks, int16 kind,
                           int32 flags);
    static int16 Axis3D(double x, double y, double length, double depth, double angle1, double angle2,
                        double depthStep, int32 counts, int16 flag, int16 kind, int16 flags, int16 style);

    // Data and their styles.
    static int16 ValueScale(double unitsPerValue);
    static int16 DataSize(int16 rows, int16 columns);
    static int16 Values(int16 rows, int16 columns, const double* values);
    static int16 Distances(int16 count, const double* distances);
    static int16 Patterns(int16 count, Words words);
    static int16 Symbols(int16 count, Words words);
    static int16 Flags(int16 count, Words words);
    static int16 Colours(int16 count, Words words);

    // Charts.
    static int16 Pie(double a, double b, double radius, int16 style);
    static int16 Pie3D(double a, double b, double radius, double view1, double view2, int16 style);
    // unused keeps its slot so that style and series land where the kit's entry reads them. Pass
    // it even though its name says it is ignored.
    static int16 Bars(double x0, double y0, double spacing, double barWidth, double unused, int16 style,
                      int16 series);
    static int16 Bars3D(double x0, double y0, double spacing, double barWidth, double unused, double view1,
                        double view2, int16 style, int16 series);
    static int16 Lines(double x0, double y0, double spacing, int16 style, int16 colour);
    static int16 LogLinear(double x0, double y0, double spacing, double unused, double param1, int16 style,
                           int16 colour);
    static int16 LogLog(double x0, double y0, double unused, double param3, double param2, double param1,
                        int16 style, int16 colour);
    static int16 Area(double x0, double y0, double spacing, double unused, int16 style, int16 series);
    static int16 Scatter(double x0, double y0, int16 style, int16 colour);
    static int16 Polar(double a, double b, double spacing, int16 style, int16 colour);
    static int16 HighLowClose(double x0, double y0, double spacing, int16 style, int16 colour);
    static int16 Tape(double x0, double y0, double spacing, double view1, double view2, int16 style,
                      int16 colour);
    static int16 Area3D(double x0, double y0, double spacing, double unused, double view1, double view2,
                        int16 style);

    // Labels and the legend (font triple: text kind, alignment, colour).
    static int16 StringsAlongX(double x, double y, double spacing, double a, double b, int16 count,
                               int16 kind, int16 alignment, int16 colour, Strings strings);
    static int16 StringsAlongY(double x, double y, double spacing, double a, double b, int16 count,
                               int16 kind, int16 alignment, int16 colour, Strings strings);
    // StringsAcross and NumbersAcross take a word just before the font triple, where the Along
    // calls have none.
    static int16 StringsAcross(double offset, double extent, double a, double b, int16 count, int16 word,
                               int16 kind, int16 alignment, int16 colour, Strings strings);
    static int16 NumbersAlongX(double x, double y, double spacing, double a, double b, double first,
                               double step, int16 decimals, int16 count, int16 kind, int16 alignment,
                               int16 colour);
    static int16 NumbersAlongY(double x, double y, double spacing, double a, double b, double first,
                               double step, int16 decimals, int16 count, int16 kind, int16 alignment,
                               int16 colour);
    static int16 NumbersAcross(double offset, double extent, double a, double b, int16 decimals, int16 word,
                               int16 kind, int16 alignment, int16 colour);
    // colours and patterns are Words, and in the log their elements follow every scalar argument;
    // labels go to the texts.
    static int16 Legend(double x, double y, double width, double height, int16 count, int16 rows, int16 flags,
                        int16 kind, int16 alignment, int16 colour, Words colours, Words patterns,
                        Strings labels);

    // Fonts and text.
    static int16 FontFace(int16 family, const char* face);
    static int16 Font(int16 family, int16 style, int16 percent, int16 pitch);
    static int16 Text(double x, double y, int16 kind, int16 alignment, int16 colour, const char* text);
    // Takes the same kind and alignment that Text takes, so a label can be sized before it is
    // drawn. A missing kit gives 0.
    static double TextHeight(int16 kind, int16 alignment, const char* text);
    static double TextWidth(int16 kind, int16 alignment, const char* text);
};
