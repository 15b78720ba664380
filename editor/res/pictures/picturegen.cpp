// picturegen: the picture files of the installation, drawn from a text
// description (PICTURES.TXT beside this file).
//
//     picturegen DESCRIPTION BITMAP-FOLDER METAFILE-FOLDER
//
// A description holds pictures, each opened by a header line and drawn by
// the lines after it, up to the next header; "#" starts a comment.
//
//   bitmap NAME WIDTH HEIGHT BITS     a device-independent bitmap file of 4,
//                                     8 or 24 bits per pixel (4 and 8 bits
//                                     keep the colours used in their table)
//   metafile NAME LEFT TOP RIGHT BOTTOM
//                                     a placeable metafile whose picture
//                                     lies in that box of its own units
//
// Drawing lines, colours as red green blue:
//
//   fill R G B                        (bitmaps) the whole picture
//   pen WIDTH R G B | pen none        (metafiles) outlines and lines
//   brush R G B | brush none | hatch KIND R G B
//                                     (metafiles) the inside of shapes
//   font HEIGHT WEIGHT                (metafiles) the text's font
//   rect L T R B [R G B]              a rectangle (bitmaps: its colour)
//   ellipse L T R B [R G B]           an ellipse within the box
//   poly [R G B] X Y X Y ...          (bitmaps: colour first) a polygon
//   line X1 Y1 X2 Y2 [WIDTH R G B]    a line (bitmaps: width and colour)
//   polyline X Y X Y ...              (metafiles) connected lines
//   text X Y "TEXT"                   (metafiles) text, its top left at X Y
//   textcolour R G B                  (metafiles) the colour of text
//
// A file is written only when its content changed, so the image's copy
// keeps its time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Colour {
    int red = 0, green = 0, blue = 0;
    std::uint32_t Key() const { return static_cast<std::uint32_t>(red << 16 | green << 8 | blue); }
};

void PutWord(Bytes& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutDword(Bytes& out, std::uint32_t value)
{
    PutWord(out, static_cast<int>(value & 0xFFFF));
    PutWord(out, static_cast<int>(value >> 16));
}

[[noreturn]] void Fail(int line, const std::string& why)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + why);
}

void WriteIfChanged(const std::string& path, const Bytes& bytes)
{
    std::ifstream old(path, std::ios::binary);
    if (old) {
        Bytes present((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (present == bytes)
            return;
    }
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot replace " + path);
}

// A raster drawn at one sample per pixel centre.
class Raster {
public:
    Raster(int width, int height) : m_width(width), m_height(height), m_pixels(width * height) {}

    void Fill(Colour colour) { std::fill(m_pixels.begin(), m_pixels.end(), colour); }
    void Rect(double left, double top, double right, double bottom, Colour colour)
    {
        Polygon({left, top, right, top, right, bottom, left, bottom}, colour);
    }
    void Ellipse(double left, double top, double right, double bottom, Colour colour)
    {
        double cx = (left + right) / 2, cy = (top + bottom) / 2;
        double rx = (right - left) / 2, ry = (bottom - top) / 2;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0)
                    Set(x, y, colour);
            }
    }
    // Even-odd fill of the polygon's inside.
    void Polygon(const std::vector<double>& points, Colour colour)
    {
        std::size_t count = points.size() / 2;
        for (int y = 0; y < m_height; ++y) {
            double sy = y + 0.5;
            std::vector<double> crossings;
            for (std::size_t i = 0; i < count; ++i) {
                double x1 = points[2 * i], y1 = points[2 * i + 1];
                double x2 = points[2 * ((i + 1) % count)], y2 = points[2 * ((i + 1) % count) + 1];
                if ((y1 <= sy) != (y2 <= sy))
                    crossings.push_back(x1 + (sy - y1) * (x2 - x1) / (y2 - y1));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
                for (int x = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
                     x < m_width && x + 0.5 < crossings[i + 1]; ++x)
                    Set(x, y, colour);
        }
    }
    // A line as the quadrilateral `width` wide around it.
    void Line(double x1, double y1, double x2, double y2, double width, Colour colour)
    {
        double dx = x2 - x1, dy = y2 - y1;
        double length = std::hypot(dx, dy);
        if (length == 0)
            return;
        double nx = -dy / length * width / 2, ny = dx / length * width / 2;
        Polygon({x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny}, colour);
    }

    // The bitmap file: bottom row first, rows padded to 32 bits.
    Bytes File(int bits) const
    {
        std::vector<Colour> table;
        std::map<std::uint32_t, int> index;
        if (bits < 24) {
            for (const Colour& c : m_pixels)
                if (index.emplace(c.Key(), static_cast<int>(table.size())).second)
                    table.push_back(c);
            if (table.size() > (1u << bits))
                throw std::runtime_error("more colours than " + std::to_string(bits) + " bits hold");
        }
        std::size_t rowBytes = ((static_cast<std::size_t>(m_width) * bits + 31) / 32) * 4;
        Bytes image(rowBytes * m_height);
        for (int y = 0; y < m_height; ++y) {
            std::uint8_t* row = image.data() + rowBytes * (m_height - 1 - y);
            for (int x = 0; x < m_width; ++x) {
                const Colour& c = m_pixels[y * m_width + x];
                if (bits == 24) {
                    row[x * 3] = static_cast<std::uint8_t>(c.blue);
                    row[x * 3 + 1] = static_cast<std::uint8_t>(c.green);
                    row[x * 3 + 2] = static_cast<std::uint8_t>(c.red);
                } else if (bits == 8) {
                    row[x] = static_cast<std::uint8_t>(index[c.Key()]);
                } else {
                    int shift = x % 2 ? 0 : 4;
                    row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | index[c.Key()] << shift);
                }
            }
        }
        std::uint32_t bitsAt = 14 + 40 + static_cast<std::uint32_t>(table.size()) * 4;
        Bytes out;
        out.push_back('B');
        out.push_back('M');
        PutDword(out, bitsAt + static_cast<std::uint32_t>(image.size()));
        PutDword(out, 0);
        PutDword(out, bitsAt);
        PutDword(out, 40);
        PutDword(out, static_cast<std::uint32_t>(m_width));
        PutDword(out, static_cast<std::uint32_t>(m_height));
        PutWord(out, 1);
        PutWord(out, bits);
        PutDword(out, 0);
        PutDword(out, static_cast<std::uint32_t>(image.size()));
        PutDword(out, 2835);
        PutDword(out, 2835);
        PutDword(out, static_cast<std::uint32_t>(table.size()));
        PutDword(out, 0);
        for (const Colour& c : table) {
            out.push_back(static_cast<std::uint8_t>(c.blue));
            out.push_back(static_cast<std::uint8_t>(c.green));
            out.push_back(static_cast<std::uint8_t>(c.red));
            out.push_back(0);
        }
        out.insert(out.end(), image.begin(), image.end());
        return out;
    }

private:
    void Set(int x, int y, Colour colour)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_pixels[y * m_width + x] = colour;
    }

    int m_width, m_height;
    std::vector<Colour> m_pixels;
};

// The records of a metafile, with the objects it creates in the lowest free
// slots of its object table.
class MetafileWriter {
public:
    MetafileWriter(int left, int top, int right, int bottom) : m_box{left, top, right, bottom}
    {
        Record(0x020B, {top, left});                  // SetWindowOrg
        Record(0x020C, {bottom - top, right - left}); // SetWindowExt
        Record(0x0102, {1});                          // SetBkMode transparent
        Record(0x012E, {0});                          // SetTextAlign top left
    }

    void Pen(int style, int width, Colour colour)
    {
        Select(m_pen, Create(0x02FA, {style, width, 0, Low(colour), High(colour)}));
    }
    void Brush(int style, Colour colour, int hatch)
    {
        Select(m_brush, Create(0x02FC, {style, Low(colour), High(colour), hatch}));
    }
    void Font(int height, int weight)
    {
        std::vector<int> words{-height, 0, 0, 0, weight, 0, 0, 0, 0};
        std::string face = "Arial";
        face.resize(32, '\0');
        for (std::size_t i = 0; i < face.size(); i += 2)
            words.push_back(static_cast<std::uint8_t>(face[i]) | static_cast<std::uint8_t>(face[i + 1]) << 8);
        Select(m_font, Create(0x02FB, words));
    }
    void TextColour(Colour colour) { Record(0x0209, {Low(colour), High(colour)}); }
    void Rect(int l, int t, int r, int b) { Record(0x041B, {b, r, t, l}); }
    void Ellipse(int l, int t, int r, int b) { Record(0x0418, {b, r, t, l}); }
    void Poly(bool closed, const std::vector<int>& points)
    {
        std::vector<int> words{static_cast<int>(points.size() / 2)};
        words.insert(words.end(), points.begin(), points.end());
        Record(closed ? 0x0324 : 0x0325, words);
    }
    void Text(int x, int y, const std::string& text)
    {
        std::vector<int> words{static_cast<int>(text.size())};
        for (std::size_t i = 0; i < text.size(); i += 2)
            words.push_back(static_cast<std::uint8_t>(text[i]) |
                            (i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) << 8 : 0));
        words.push_back(y);
        words.push_back(x);
        Record(0x0521, words);
    }

    Bytes File()
    {
        Bytes records = m_records;
        // The end record.
        PutDword(records, 3);
        PutWord(records, 0);
        std::uint32_t words = 9 + static_cast<std::uint32_t>(records.size() / 2);
        Bytes out;
        PutDword(out, 0x9AC6CDD7u);
        PutWord(out, 0);
        for (int v : m_box)
            PutWord(out, v);
        PutWord(out, 1000); // units per inch
        PutDword(out, 0);
        int checksum = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            checksum ^= out[i] | out[i + 1] << 8;
        PutWord(out, checksum);
        PutWord(out, 2); // on disk
        PutWord(out, 9); // header words
        PutWord(out, 0x300);
        PutDword(out, words);
        PutWord(out, static_cast<int>(m_slots.size()));
        PutDword(out, m_largest);
        PutWord(out, 0);
        out.insert(out.end(), records.begin(), records.end());
        return out;
    }

private:
    static int Low(Colour c) { return c.red | c.green << 8; }
    static int High(Colour c) { return c.blue; }

    void Record(int function, const std::vector<int>& words)
    {
        std::uint32_t size = 3 + static_cast<std::uint32_t>(words.size());
        m_largest = std::max(m_largest, size);
        PutDword(m_records, size);
        PutWord(m_records, function);
        for (int w : words)
            PutWord(m_records, w);
    }
    int Create(int function, const std::vector<int>& words)
    {
        Record(function, words);
        auto free = std::find(m_slots.begin(), m_slots.end(), false);
        if (free == m_slots.end())
            free = m_slots.insert(m_slots.end(), false);
        *free = true;
        return static_cast<int>(free - m_slots.begin());
    }
    // Selects the new object and deletes the one it replaces.
    void Select(int& selected, int object)
    {
        Record(0x012D, {object});
        if (selected >= 0) {
            Record(0x01F0, {selected});
            m_slots[static_cast<std::size_t>(selected)] = false;
        }
        selected = object;
    }

    std::array<int, 4> m_box;
    Bytes m_records;
    std::vector<bool> m_slots;
    std::uint32_t m_largest = 9;
    int m_pen = -1, m_brush = -1, m_font = -1;
};

Colour ReadColour(std::istringstream& in, int line)
{
    Colour c;
    if (!(in >> c.red >> c.green >> c.blue) || c.red < 0 || c.red > 255 || c.green < 0 || c.green > 255 ||
        c.blue < 0 || c.blue > 255)
        Fail(line, "a colour is three numbers 0 to 255");
    return c;
}

std::vector<double> ReadNumbers(std::istringstream& in)
{
    std::vector<double> numbers;
    double v = 0;
    while (in >> v)
        numbers.push_back(v);
    return numbers;
}

struct Picture {
    std::string path;
    int bits = 0;
    std::unique_ptr<Raster> raster;
    std::unique_ptr<MetafileWriter> metafile;

    void Finish()
    {
        if (raster)
            WriteIfChanged(path, raster->File(bits));
        else if (metafile)
            WriteIfChanged(path, metafile->File());
        raster.reset();
        metafile.reset();
    }
};

void DrawBitmapLine(Raster& raster, const std::string& verb, std::istringstream& in, int line)
{
    if (verb == "fill") {
        raster.Fill(ReadColour(in, line));
        return;
    }
    if (verb == "poly") {
        Colour colour = ReadColour(in, line);
        std::vector<double> points = ReadNumbers(in);
        if (points.size() < 6 || points.size() % 2)
            Fail(line, "a polygon needs three or more points");
        raster.Polygon(points, colour);
        return;
    }
    std::vector<double> n = ReadNumbers(in);
    auto colourAt = [&](std::size_t at) {
        return Colour{static_cast<int>(n[at]), static_cast<int>(n[at + 1]), static_cast<int>(n[at + 2])};
    };
    if ((verb == "rect" || verb == "ellipse") && n.size() == 7) {
        if (verb == "rect")
            raster.Rect(n[0], n[1], n[2], n[3], colourAt(4));
        else
            raster.Ellipse(n[0], n[1], n[2], n[3], colourAt(4));
    } else if (verb == "line" && n.size() == 8) {
        raster.Line(n[0], n[1], n[2], n[3], n[4], colourAt(5));
    } else {
        Fail(line, "'" + verb + "' is not a bitmap drawing line or has the wrong numbers");
    }
}

void DrawMetafileLine(MetafileWriter& metafile, const std::string& verb, std::istringstream& in, int line)
{
    std::string rest;
    if (verb == "pen" || verb == "brush") {
        std::streampos at = in.tellg();
        std::string word;
        if (in >> word && word == "none") {
            if (verb == "pen")
                metafile.Pen(5, 0, {});
            else
                metafile.Brush(1, {}, 0);
            return;
        }
        in.clear();
        in.seekg(at);
        if (verb == "pen") {
            int width = 0;
            if (!(in >> width))
                Fail(line, "a pen needs its width");
            metafile.Pen(0, width, ReadColour(in, line));
        } else {
            metafile.Brush(0, ReadColour(in, line), 0);
        }
        return;
    }
    if (verb == "hatch") {
        int kind = 0;
        if (!(in >> kind) || kind < 0 || kind > 5)
            Fail(line, "a hatch kind is 0 to 5");
        metafile.Brush(2, ReadColour(in, line), kind);
        return;
    }
    if (verb == "text") {
        int x = 0, y = 0;
        if (!(in >> x >> y))
            Fail(line, "text needs its place");
        std::getline(in, rest);
        auto open = rest.find('"'), close = rest.rfind('"');
        if (open == std::string::npos || close == open)
            Fail(line, "text is written in double quotes");
        metafile.Text(x, y, rest.substr(open + 1, close - open - 1));
        return;
    }
    if (verb == "textcolour") {
        metafile.TextColour(ReadColour(in, line));
        return;
    }
    std::vector<double> n = ReadNumbers(in);
    std::vector<int> v(n.begin(), n.end());
    if (verb == "font" && v.size() == 2) {
        metafile.Font(v[0], v[1]);
    } else if (verb == "rect" && v.size() == 4) {
        metafile.Rect(v[0], v[1], v[2], v[3]);
    } else if (verb == "ellipse" && v.size() == 4) {
        metafile.Ellipse(v[0], v[1], v[2], v[3]);
    } else if ((verb == "poly" && v.size() >= 6 && v.size() % 2 == 0) ||
               (verb == "polyline" && v.size() >= 4 && v.size() % 2 == 0)) {
        metafile.Poly(verb == "poly", v);
    } else if (verb == "line" && v.size() == 4) {
        metafile.Poly(false, v);
    } else {
        Fail(line, "'" + verb + "' is not a metafile drawing line or has the wrong numbers");
    }
}

void Generate(const std::string& description, const std::string& bitmapFolder,
              const std::string& metafileFolder)
{
    std::ifstream in(description);
    if (!in)
        throw std::runtime_error("cannot read " + description);
    Picture picture;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (auto hash = text.find('#'); hash != std::string::npos && text.find('"') > hash)
            text.erase(hash);
        std::istringstream words(text);
        std::string verb;
        if (!(words >> verb))
            continue;
        if (verb == "bitmap") {
            picture.Finish();
            std::string name;
            int width = 0, height = 0;
            if (!(words >> name >> width >> height >> picture.bits) || width < 1 || height < 1 ||
                (picture.bits != 4 && picture.bits != 8 && picture.bits != 24))
                Fail(line, "bitmap NAME WIDTH HEIGHT BITS (4, 8 or 24)");
            picture.path = bitmapFolder + "/" + name;
            picture.raster = std::make_unique<Raster>(width, height);
        } else if (verb == "metafile") {
            picture.Finish();
            std::string name;
            int l = 0, t = 0, r = 0, b = 0;
            if (!(words >> name >> l >> t >> r >> b) || r <= l || b <= t)
                Fail(line, "metafile NAME LEFT TOP RIGHT BOTTOM");
            picture.path = metafileFolder + "/" + name;
            picture.metafile = std::make_unique<MetafileWriter>(l, t, r, b);
        } else if (picture.raster) {
            DrawBitmapLine(*picture.raster, verb, words, line);
        } else if (picture.metafile) {
            DrawMetafileLine(*picture.metafile, verb, words, line);
        } else {
            Fail(line, "drawing before the first picture");
        }
    }
    picture.Finish();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: picturegen DESCRIPTION BITMAP-FOLDER METAFILE-FOLDER\n";
        return 2;
    }
    try {
        Generate(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
