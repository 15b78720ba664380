#include "harness/harness.h"
#include "win/kernel.h"
#include "win/lzexpand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Header(char algorithm, char lastCharacter, std::uint32_t size)
{
    std::string header = "SZDD\x88\xF0\x27\x33";
    header += algorithm;
    header += lastCharacter;
    for (int shift = 0; shift < 32; shift += 8)
        header += static_cast<char>(size >> shift & 0xFF);
    return header;
}

// A greedy compressor in the system's LZ format, for the fixtures: each step
// takes the longest match on the ring (3 to 18 bytes, which may run into the
// bytes it is itself writing), else a literal.
std::string Compress(const std::string& data, char lastCharacter)
{
    constexpr unsigned Ring = 4096, Mask = Ring - 1;
    std::array<unsigned char, Ring> ring;
    ring.fill(' ');
    unsigned at = Ring - 16;
    std::string out = Header('A', lastCharacter, static_cast<std::uint32_t>(data.size()));
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t flagsAt = out.size();
        out += '\0';
        unsigned flags = 0;
        for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
            std::size_t longest = std::min<std::size_t>(18, data.size() - i);
            std::size_t best = 0;
            unsigned bestFrom = 0;
            for (unsigned from = 0; longest >= 3 && from < Ring && best < longest; ++from) {
                std::size_t length = 0;
                for (; length < longest; ++length) {
                    unsigned slot = (from + length) & Mask;
                    std::size_t ahead = (slot - at) & Mask;
                    unsigned char c = ahead < length ? byte(i + ahead) : ring[slot];
                    if (c != byte(i + length))
                        break;
                }
                if (length > best) {
                    best = length;
                    bestFrom = from;
                }
            }
            if (best >= 3) {
                out += static_cast<char>(bestFrom & 0xFF);
                out += static_cast<char>(((bestFrom >> 4) & 0xF0) | (best - 3));
            } else {
                flags |= 1u << bit;
                out += data[i];
                best = 1;
            }
            for (std::size_t k = 0; k < best; ++k, at = (at + 1) & Mask)
                ring[at] = byte(i + k);
            i += best;
        }
        out[flagsAt] = static_cast<char>(flags);
    }
    return out;
}

std::string Noise(std::size_t size)
{
    std::string text;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245 + 12345;
        text += static_cast<char>(state >> 16 & 0xFF);
    }
    return text;
}

std::string WeatherText()
{
    std::string text;
    for (int hour = 0; hour < 400; ++hour)
        text += "  HOUR " + std::to_string(hour) + "   DRY BULB " + std::to_string(40 + hour % 37) +
                "   WET BULB " + std::to_string(30 + hour % 23) + "\r\n";
    return text;
}

class LzExpansion : public ::testing::Test {
protected:
    void Make(const std::string& name, const std::string& content)
    {
        std::ofstream(fs::path(drives.DriveC()) / name, std::ios::binary) << content;
    }

    std::string Content(const std::string& name) const
    {
        std::ifstream in(fs::path(drives.DriveC()) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Copies C:\name to C:\OUT.DAT as an installer does; LZCopy's result.
    LONG Expand(const std::string& name)
    {
        OFSTRUCT from{}, to{};
        HFILE source = LZOpenFile(("C:\\" + name).c_str(), &from, OF_READ);
        HFILE target = LZOpenFile("C:\\OUT.DAT", &to, OF_CREATE);
        EXPECT_GE(source, 0);
        EXPECT_GE(target, 0);
        LONG copied = CopyLZFile(source, target);
        LZClose(source);
        LZClose(target);
        return copied;
    }

    static std::string ReadAll(HFILE file, int piece)
    {
        std::string text;
        std::vector<char> buffer(piece);
        for (int n; (n = LZRead(file, buffer.data(), piece)) > 0;)
            text.append(buffer.data(), n);
        return text;
    }

    harness::TestDrives drives;
};

// Assembled by hand from the format: three literals, a match of 6 that runs
// over what it writes, a literal, and a match of 3 from the ring's spaces.
TEST_F(LzExpansion, AStreamAssembledByHandExpandsAsTheFormatSays)
{
    Make("WEATHER.WT_", Header('A', 'H', 13) +
                            "\x17"
                            "ABC\xF0\xF3"
                            "D" +
                            std::string("\x00\x00", 2));
    OFSTRUCT info{};
    HFILE file = LZOpenFile("C:\\WEATHER.WT_", &info, OF_READ);
    ASSERT_GE(file, 1024) << "a compressed file reads through an LZ handle";
    EXPECT_EQ(ReadAll(file, 64), "ABCABCABCD   ");
    LZClose(file);

    char name[OFS_MAXPATHNAME];
    EXPECT_EQ(GetExpandedName("C:\\WEATHER.WT_", name), TRUE);
    EXPECT_STREQ(name, "C:\\WEATHER.WTH");
    EXPECT_EQ(GetExpandedName("c:\\weather.wt_", name), TRUE);
    EXPECT_STREQ(name, "c:\\weather.wth") << "the character takes the name's case";
    Make("PLAIN.WT_", "not compressed");
    EXPECT_EQ(GetExpandedName("C:\\PLAIN.WT_", name), TRUE);
    EXPECT_STREQ(name, "C:\\PLAIN.WT_");
    EXPECT_EQ(GetExpandedName("C:\\MISSING.WT_", name), LZERROR_BADINHANDLE);
}

TEST_F(LzExpansion, CompressedFilesExpandByteExactAndOtherFilesCopyUnchanged)
{
    struct Case {
        const char* what;
        std::string data;
    };
    std::string longRun(1000, 'x');
    std::vector<Case> cases = {
        {"empty", ""},
        {"text longer than the ring", WeatherText()},
        {"bytes that do not repeat", Noise(5000)},
        {"one long run", longRun},
        {"leading spaces", "      " + WeatherText().substr(0, 300)},
    };
    ASSERT_GT(cases[1].data.size(), 4096u * 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make("SOURCE.DA_", Compress(c.data, 'T'));
        EXPECT_EQ(Expand("SOURCE.DA_"), static_cast<LONG>(c.data.size()));
        EXPECT_EQ(Content("OUT.DAT"), c.data);

        Make("PLAIN.DAT", c.data);
        EXPECT_EQ(Expand("PLAIN.DAT"), static_cast<LONG>(c.data.size()));
        EXPECT_EQ(Content("OUT.DAT"), c.data);
    }
    EXPECT_LT(Compress(WeatherText(), 'T').size(), WeatherText().size() / 2)
        << "the fixture really uses matches";
}

TEST_F(LzExpansion, ReadsAndSeeksWorkOnTheExpandedBytes)
{
    std::string data = WeatherText();
    LONG size = static_cast<LONG>(data.size());
    Make("SOURCE.DA_", Compress(data, 'T'));
    OFSTRUCT info{};
    HFILE file = LZOpenFile("C:\\SOURCE.DA_", &info, OF_READ);
    ASSERT_GE(file, 1024);
    EXPECT_EQ(ReadAll(file, 7), data) << "read in pieces that straddle flag bytes and matches";
    EXPECT_EQ(LZRead(file, nullptr, 0), 0);

    char piece[20];
    EXPECT_EQ(LZSeek(file, 5000, 0), 5000);
    EXPECT_EQ(LZRead(file, piece, 20), 20);
    EXPECT_EQ(std::string(piece, 20), data.substr(5000, 20));
    EXPECT_EQ(LZSeek(file, -4990, 1), 30) << "backwards: expanded again from the start";
    EXPECT_EQ(LZRead(file, piece, 20), 20);
    EXPECT_EQ(std::string(piece, 20), data.substr(30, 20));
    EXPECT_EQ(LZSeek(file, -10, 2), size - 10);
    EXPECT_EQ(LZRead(file, piece, 20), 10);
    EXPECT_EQ(std::string(piece, 10), data.substr(data.size() - 10));

    EXPECT_EQ(LZSeek(file, 1, 2), LZERROR_BADVALUE);
    EXPECT_EQ(LZSeek(file, -1, 0), LZERROR_BADVALUE);
    EXPECT_EQ(LZSeek(file, 0, 3), LZERROR_BADVALUE);
    EXPECT_EQ(LZRead(file, piece, -1), LZERROR_BADVALUE);
    LZClose(file);
    EXPECT_EQ(LZRead(file, piece, 1), LZERROR_BADINHANDLE) << "closed";

    Make("PLAIN.DAT", data);
    HFILE plain = LZOpenFile("C:\\PLAIN.DAT", &info, OF_READ);
    ASSERT_GE(plain, 0);
    EXPECT_LT(plain, 1024) << "any other file keeps its DOS handle";
    EXPECT_EQ(LZSeek(plain, -10, 2), size - 10);
    EXPECT_EQ(LZRead(plain, piece, 20), 10);
    LZClose(plain);
}

TEST_F(LzExpansion, MalformedFilesAnswerTheirErrorAndNeverReplaceTheTarget)
{
    std::string data = WeatherText();
    std::string compressed = Compress(data, 'T');
    OFSTRUCT info{};

    struct Case {
        const char* what;
        std::string file;
        LONG openResult; // 0: opens, and the copy fails with LZERROR_READ
    };
    std::vector<Case> cases = {
        {"header cut short", compressed.substr(0, 11), LZERROR_READ},
        {"unknown algorithm", Header('B', 'T', 10) + "0123456789", LZERROR_UNKNOWNALG},
        {"size beyond any file", Header('A', 'T', 0xFFFFFFF0u), LZERROR_READ},
        {"no data", Header('A', 'T', 10), 0},
        {"cut after a flag byte", compressed.substr(0, 15), 0},
        {"cut inside a match", compressed.substr(0, compressed.size() / 2 + 1), 0},
        {"cut at the last byte", compressed.substr(0, compressed.size() - 1), 0},
        {"size beyond the data",
         Header('A', 'T', static_cast<std::uint32_t>(data.size() + 1)) + compressed.substr(14), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make("BAD.DA_", c.file);
        Make("OUT.DAT", "old target");
        HFILE source = LZOpenFile("C:\\BAD.DA_", &info, OF_READ);
        if (c.openResult != 0) {
            EXPECT_EQ(source, c.openResult);
            continue;
        }
        ASSERT_GE(source, 1024);
        HFILE target = LZOpenFile("C:\\OUT.DAT", &info, OF_CREATE);
        EXPECT_EQ(LZCopy(source, target), LZERROR_READ);
        LZClose(source);
        LZClose(target);
        EXPECT_EQ(Content("OUT.DAT"), "old target");
    }
    for (const char* name : {"C:\\BAD.DA_", "C:\\OUT.DAT"}) {
        HFILE check = _lopen(name, OF_READWRITE | OF_SHARE_EXCLUSIVE);
        EXPECT_NE(check, HFILE_ERROR) << name << " was left open";
        _lclose(check);
    }
}

TEST_F(LzExpansion, HandlesThatCannotServeAnswerTheirErrors)
{
    OFSTRUCT info{};
    EXPECT_EQ(LZOpenFile("C:\\MISSING.DA_", &info, OF_READ), LZERROR_BADINHANDLE);
    EXPECT_EQ(info.nErrCode, 2);
    char byte;
    EXPECT_EQ(LZRead(200, &byte, 1), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZSeek(1030, 0, 0), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZInit(200), LZERROR_BADINHANDLE);

    Make("SOURCE.DA_", Compress("some text", 'T'));
    HFILE source = LZOpenFile("C:\\SOURCE.DA_", &info, OF_READ);
    HFILE readOnly = LZOpenFile("C:\\SOURCE.DA_", &info, OF_READ | OF_SHARE_DENY_NONE);
    EXPECT_EQ(LZCopy(source, readOnly), LZERROR_BADOUTHANDLE);
    EXPECT_EQ(LZCopy(source, 200), LZERROR_BADOUTHANDLE);
    LZClose(readOnly);
    LZClose(source);

    std::vector<HFILE> open;
    for (int i = 0; i < 16; ++i) {
        open.push_back(LZOpenFile("C:\\SOURCE.DA_", &info, OF_READ));
        EXPECT_GE(open.back(), 1024);
    }
    EXPECT_EQ(LZOpenFile("C:\\SOURCE.DA_", &info, OF_READ), LZERROR_GLOBALLOC) << "sixteen at most";
    for (HFILE file : open)
        LZClose(file);
    HFILE again = LZOpenFile("C:\\SOURCE.DA_", &info, OF_READ);
    EXPECT_GE(again, 1024) << "the DOS handle of the refused open was closed too";
    LZClose(again);
}

} // namespace
