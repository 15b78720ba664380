#!/usr/bin/env python3
"""Writes the report files of the viewer's report tests: one report, the
same in every version, written in the layout of each version of the report
file (OFFICE<v>.RPT, v = 0, 2, 3 .. 11), and what the viewer is to write when
it saves each of them again (OFFICE<v>.V11). This is a writer of its own,
made from the description of the report file and of the record file's
fields, not from the viewer's code: the viewer's reader and writer are
checked against it.

Run it from this folder; it rewrites the files beside it.
"""
import struct

CURRENT = 11
# The version the report's content was read from: fields a version lacks
# keep the values a new object has.
SRC = CURRENT


class RecordFile:
    """The text record file's writer: fields with their widths, wrapped
    before column 254, line feeds written as CR LF."""

    def __init__(self):
        self.out = []
        self.col = 0

    def put(self, text):
        for ch in text:
            self.out.append(ch)
            self.col = 0 if ch == "\n" else self.col + 1

    def end_line(self):
        self.put("\n")

    def string(self, text):
        width = min(max(len(text) + 2, 10), 255)
        if width + self.col > 254:
            self.end_line()
        text = text[: width - 2]
        self.put('"' + text + '"' + " " * (width - 1 - len(text)) + ",")

    def integer(self, value, width=8):
        text = "%*d" % (width, value)
        if len(text) + self.col > 254:
            self.end_line()
        self.put(text + ",")

    def real(self, value, width=9):
        single = struct.unpack("<f", struct.pack("<f", value))[0]
        text = "%*g" % (width, single)
        if len(text) + self.col > 254:
            self.end_line()
        self.put(text + ",")

    def comment(self, text):
        self.put(";" + text + "\n")

    def section(self, title):
        if self.col:
            self.end_line()
        self.put(";" * 79 + "\n" + ";; " + title + "\n\n")

    def bytes(self):
        return "".join(self.out).replace("\n", "\r\n").encode("latin-1")


# ---- The report (what the viewer holds after reading any version) ----

def font(face="", size=100, family=2, style=0, pitch=0, kind=3, align=274, color=0):
    return dict(face=face, size=size, family=family, style=style, pitch=pitch, kind=kind, align=align, color=color)


FAMILY_FACE = {1: "Times New Roman", 2: "Arial", 3: "Courier New"}


def filter_record(description, period, step, start_month):
    values = [period, step, 1, 0, start_month, 14, 8, 0] + [1, 1, 1, 1, 1, 0, 0, 1]
    values += [0, 23, 0, 0, 0, 11, 30, 23, 3] + [0, 1, 1, 1, 1, 1, 0, 0]
    values += [8, 17, 0] + [1] * 8 + [0, 23, 1]
    assert len(values) == 47
    return dict(kind=1, description=description, values=values)


def series(slot, filt, report, variable, first="", second="", decimals=-999, factor=1.0, scale=0.0, key2=0):
    # What a version keeps of the series: no second name before 6, no
    # decimals before 7, no factor before 10.
    words = [1, slot, filt, report, variable, 0, 1, 1, -1, 0, 0, 1, 1, -1, 0]
    return dict(words=words, scale=scale, first=first,
                key2=key2 if SRC >= 6 else 0, second=second if SRC >= 6 else "", w54=0, w55=0,
                decimals=decimals if SRC >= 7 else -999, factor=factor if SRC >= 10 else 1.0)


REPORT = dict(
    paper="Legal", landscape=1, bw=0,
    name="Office Loads", descriptions=["Monthly cooling, 1995", "Second line", "", "Fourth line"],
    sources=[("Project / Run:", [(0, "Hourly Loads:"), (2, "Non-Hrly Loads:")]),
             ("Weather File:", [(5, "Weather:")])],
    weather_year=1995,
)


def graph_request():
    rows = [series(0, 0, 1, 3, second="ZONE 1", decimals=2, factor=0.5, scale=1.5, key2=2004),
            series(2, 1, 1, 7, decimals=0),
            series(1, -1, 12, 4, first="TOTAL BUILDING", second="CHILLER-1")]
    key = series(1, -1, 30, 2, first="Key object")
    return dict(points=168, assigned=3, rows=rows, key=key,
                filters=[filter_record("Design week", 3, 5, 6), filter_record("", 2, 4, 0)],
                strings=["Run A", "Zone 1"])


def table_request():
    return dict(points=12, assigned=1, rows=[series(0, 0, 1, 3)], key=None,
                filters=[filter_record("Monthly totals", 0, 2, 0)], strings=[])


# ---- The parts, version by version ----

def w_font(f, v, fnt):
    f.comment("Font")
    if v >= 2:
        f.string(fnt["face"])
    for k in ("size", "family", "style", "pitch", "kind", "align", "color"):
        f.integer(fnt[k])
    f.end_line()


def w_text_item(f, v, text, x, y, fnt):
    f.string(text)
    f.real(x)
    f.real(y)
    f.end_line()
    w_font(f, v, fnt)


def w_legend(f, v, visible, x, y, labels, rows, flags, width, height, fnt):
    f.comment("Legend")
    f.integer(visible)
    f.real(x)
    f.real(y)
    if v >= 11:
        f.integer(1)
    f.end_line()
    f.integer(len(labels))
    for label in labels:
        f.string(label)
    f.end_line()
    f.integer(rows)
    if v < 5:
        f.integer(77)  # dropped
    f.integer(flags)
    f.real(width)
    f.real(height)
    f.end_line()
    w_font(f, v, fnt)


def w_text_labels(f, v, start, spacing, fnt, labels):
    if v >= 7:
        f.real(start)
        f.real(spacing)
    else:
        f.integer(5)
        for r in (1.5, 2.5, 3.5, 4.5):
            f.real(r)
    f.end_line()
    w_font(f, v, fnt)
    f.end_line()
    f.comment("Text Labels")
    f.integer(len(labels))
    for label in labels:
        f.string(label)


def w_label_set(f, v, ls):
    if v < 5:
        f.real(9.5)
        f.real(9.5)
    f.integer(ls["count"])
    if v < 5:
        f.real(9.5)
        f.real(9.5)
    f.end_line()
    w_font(f, v, ls["font"])
    f.integer(ls["style"])
    if v < 5:
        f.real(9.5)
    f.integer(len(ls["labels"]))
    for label in ls["labels"]:
        f.string(label)
    f.integer(ls["decimals"])
    f.real(ls["first"])
    f.real(ls["step"])
    f.real(ls["extent"])
    f.integer(ls["kitword"])
    f.real(ls["offset"])
    if v < 4:
        f.real(9.5)


def w_axis(f, v, ax):
    if v < 5:
        f.real(ax["x"])
        f.real(ax["y"])
    f.real(ax["length"])
    f.real(ax["tick"])
    for k in ("divisions", "minor", "kind", "flags", "flags2", "type"):
        f.integer(ax[k])
    for k in ("depth", "angle1", "angle2", "depthstep"):
        f.real(ax[k])
    if v < 5:
        for k in ("c1", "c2", "f3"):
            f.integer(ax[k])
    f.integer(ax["style3d"])
    if v < 5:
        f.real(9.5)
        f.integer(77)
    f.real(ax["radius"])
    if v < 5:
        for _ in range(3):
            f.integer(77)


def w_series(f, v, s):
    f.end_line()
    f.comment("Result Series Data")
    words = s["words"]
    if v < 6:
        for value in words[:5] + [77] + words[5:] + [77]:
            f.integer(value)
    else:
        for value in words:
            f.integer(value)
    f.real(s["scale"])
    f.string(s["first"])
    if v >= 6:
        f.integer(s["key2"])
        f.string(s["second"])
    f.integer(s["w54"])
    f.integer(s["w55"])
    if v >= 7:
        f.integer(s["decimals"])
    if v >= 10:
        f.real(s["factor"])


def w_filter(f, flt):
    f.end_line()
    f.comment("Filter Data")
    f.integer(flt["kind"])
    f.string(flt["description"])
    for value in flt["values"]:
        f.integer(value)


def w_request(f, v, rq):
    f.end_line()
    f.end_line()
    f.section("Graph Data")
    f.integer(0)
    f.integer(rq["points"])
    f.integer(rq["assigned"])
    f.integer(len(rq["rows"]))
    for s in rq["rows"]:
        w_series(f, v, s)
    f.end_line()
    f.end_line()
    f.comment("Has Key Series")
    f.integer(1 if rq["key"] else 0)
    if rq["key"]:
        w_series(f, v, rq["key"])
    f.end_line()
    f.end_line()
    f.comment("Number of Hourly Filters")
    f.integer(len(rq["filters"]))
    for flt in rq["filters"]:
        w_filter(f, flt)
    f.end_line()
    f.end_line()
    f.comment("Number of Strings")
    f.integer(len(rq["strings"]))
    for text in rq["strings"]:
        f.end_line()
        f.comment("String Data")
        f.string(text)


def label_set(style, labels=(), count=0, align=274, size=100):
    return dict(count=count, font=font("Arial", size=size, align=align), style=style, labels=list(labels),
                decimals=-999, first=0.0, step=1.0, extent=0.25, kitword=3, offset=0.5)


def axis(kind, length, tick, divisions=-1, axis_type=0):
    return dict(x=0.0, y=0.0, length=length, tick=tick, divisions=divisions, minor=-1, kind=kind, flags=0,
                flags2=0, type=axis_type, depth=-99999.0, angle1=-99999.0, angle2=-99999.0, depthstep=0.01,
                c1=0, c2=0, f3=0, style3d=8, radius=-99999.0)


COLORS = [9, 12, 10, 1, 7, 2, 13, 4, 11, 3, 14, 5, 6]
PATTERNS = [0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2]
SYMBOLS = [9, 13, 3, 5, 7, 0, 1, 8, 12, 2, 4, 6, 11]


def w_graph(f, v, face):
    w_request(f, v, graph_request())
    aux = [0] * 13
    aux[2] = 4
    distances = [float(i) for i in range(13)]
    if v >= 2:
        for label, values in (("Color Data", COLORS), ("Pattern Data", PATTERNS), ("Symbol Data", SYMBOLS),
                              ("Aux Data", aux)):
            f.end_line()
            f.comment(label)
            for value in values:
                f.integer(value)
        f.end_line()
        f.comment("Distance Data")
        for value in distances:
            f.real(value)
    else:
        for values in (COLORS, PATTERNS, SYMBOLS, [1, 2], aux):
            f.integer(len(values))
            for value in values:
                f.integer(value)
        f.integer(len(distances))
        for value in distances:
            f.real(value)
    f.end_line()
    f.comment("Title1")
    w_text_item(f, v, "Zone loads\r(design week)", 0.5, 0.98, font(face("Arial", 2), size=120, style=32))
    f.end_line()
    f.comment("Title2")
    w_text_item(f, v, "##RUN1", 0.5, 0.94, font(face("Times New Roman", 1), family=1))
    f.end_line()
    w_legend(f, v, 1, 0.06, 0.02, ["Zone 1", "Chiller A", ""], 1, 8, 0.9, 0.06,
             font(face("Arial", 2), size=90, align=8))
    for label, ls in (("X Labels", label_set(4, ["Sun", "Mon"])), ("Y Labels", label_set(5, count=6, align=260)),
                      ("Y2 Labels", label_set(0, align=256))):
        f.end_line()
        f.comment(label)
        w_label_set(f, v, ls)
    for label, ax in (("Axis 1", axis(0, 0.9, 0.012, 7)), ("Axis 2", axis(6, 0.78, 0.009)),
                      ("Axis 3", axis(6, -99999.0, -99999.0, axis_type=6))):
        f.end_line()
        f.end_line()
        f.comment(label)
        w_axis(f, v, ax)
    f.end_line()
    f.end_line()
    f.comment("Graph Data")
    for value in (5, 97, 0, 1):
        f.integer(value)
    if v < 5:
        f.real(9.5)
    f.real(-99999.0)  # viewParam1, viewParam2
    f.real(-99999.0)
    if v < 5:
        f.real(9.5)
    for value in (-99999.0, -99999.0, -99999.0, -99999.0, -99999.0):  # barWidth .. radius
        f.real(value)
    if v < 5:
        f.real(9.5)
        f.real(9.5)
    for value in (250.0, 0.0, -99999.0, -99999.0, -99999.0, -99999.0):  # xMax .. y2Min
        f.real(value)
    if v < 4:
        f.real(9.5)
    f.real(0.06)
    if v < 4:
        f.real(9.5)
    f.real(0.14)
    if v < 5:
        f.real(9.5)
    if v >= 11:
        f.integer(3 if SRC >= 11 else 1)


def w_table(f, v, face):
    f.end_line()
    if v >= 8:
        f.end_line()
        f.comment("Misc Table Data")
        for value in (1, 1, 4) if SRC >= 8 else (0, 0, 0):
            f.integer(value)
        if v >= 11:
            f.integer(4 if SRC >= 11 else 1)
        f.end_line()
    f.end_line()
    f.comment("Title 1")
    w_text_item(f, v, "Monthly totals", 0.5, 0.98, font(face("Arial", 2)))
    f.end_line()
    f.comment("Title 2")
    w_text_item(f, v, "", 0.5, 0.96, font(face("Arial", 2)))
    f.end_line()
    f.comment("Top Left label")
    w_text_item(f, v, "Month", 0.02, 0.92, font(face("Arial", 2), align=16))
    if v < 7:
        for _ in range(3):
            w_text_item(f, v, "old", 0.1, 0.1, font(face("Arial", 2)))
    for i, (label, line) in enumerate((("Line 1", (1, 2, 0)), ("Line 2", (1, 3, 4)), ("Line 3", (0, 2, 0)),
                                       ("Line 4", (1, 2, 15)))):
        f.end_line()
        if i == 0:
            f.end_line()
        f.comment(label)
        f.integer(line[0])
        if v < 7:
            for r in (0.1, 0.2, 0.3, 0.4):
                f.real(r)
        f.integer(line[1])
        f.integer(line[2])
    f.end_line()
    f.end_line()
    f.comment("Row Labels")
    months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    w_text_labels(f, v, 0.0, -99999.0, font(face("Arial", 2)), months)
    f.end_line()
    f.comment("Column Labels")
    w_text_labels(f, v, 0.0, -99999.0, font(face("Arial", 2)), ["Cooling\r(kBtu)"])
    if v >= 7:
        f.end_line()
        f.end_line()
        f.comment("Body Font")
        w_font(f, v, font(face("Courier New", 3), family=3, size=80) if SRC >= 7 else font())
    else:
        w_text_labels(f, v, 0.0, 0.0, font(face("Arial", 2)), ["x"])
        for _ in range(4):
            f.integer(1)
            for r in (0.1, 0.2, 0.3, 0.4):
                f.real(r)
            w_font(f, v, font(face("Arial", 2)))
            for _ in range(4):
                f.integer(2)
    w_request(f, v, table_request())
    if v < 7:
        f.integer(77)


def write_report(v):
    f = RecordFile()
    # Faces are stored from version 2; older files leave them to the family.
    face = (lambda name, family: name) if v >= 2 else (lambda name, family: "")
    r = REPORT
    f.integer(v)
    if v >= 1:
        f.section("Report")
        if v >= 3:
            f.string(r["paper"] if SRC >= 3 else "Letter")  # else the printer's
        else:
            f.real(8.5)
            f.real(14.0)
        f.integer(r["landscape"])
        f.integer(r["bw"] if SRC >= 1 else 1)
        f.end_line()
    f.string(r["name"])
    f.integer(len(r["sources"]))
    for line in r["descriptions"]:
        f.end_line()
        f.string(line)
    f.end_line()
    for label, files in r["sources"]:
        f.string(label)
        f.integer(len(files))
        f.end_line()
        for extension, file_label in files:
            f.integer(extension)
            f.string(file_label)
            f.end_line()
    f.end_line()
    f.integer(r["weather_year"])
    f.end_line()

    f.end_line()
    f.section("Review Page Array")
    f.integer(1)
    f.end_line()
    f.end_line()
    f.section("Review Page")
    f.comment("Title1")
    w_text_item(f, v, "Office Loads - ##RUN1", 0.5, 0.98, font(face("Arial", 2), size=125, style=32))
    f.comment("Title2")
    w_text_item(f, v, "", 0.5, 0.94, font(face("Arial", 2), style=32))
    w_legend(f, v, 0, 0.0, 0.0, [], 0, 0, 0.0, 0.0, font(face("Arial", 2), size=90, align=8))
    if v >= 9:
        f.end_line()
        f.comment("Page Duplication Data")
        f.integer(1 if SRC >= 9 else 0)
        f.integer(2001 if SRC >= 9 else 0)
        f.end_line()
    f.end_line()
    f.section("Review Object Array")
    f.integer(2)
    for name, kind, rect, writer in (("Graph1", 1, (0.02, 0.02, 0.48, 0.333333333), w_graph),
                                     ("Table1", 2, (0.5, 0.02, 0.48, 0.9), w_table)):
        f.end_line()
        f.end_line()
        f.section("Graph Object" if kind == 1 else "Table Object")
        f.string(name)
        for value in rect:
            f.real(value)
        f.integer(kind)
        writer(f, v, face)
    return f.bytes()


def main():
    global SRC
    for v in (0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11):
        SRC = v
        with open("OFFICE%d.RPT" % v, "wb") as out:
            out.write(write_report(v))
        if v < CURRENT:
            with open("OFFICE%d.V11" % v, "wb") as out:
                out.write(write_report(CURRENT))


if __name__ == "__main__":
    main()
