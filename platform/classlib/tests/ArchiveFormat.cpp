#include "classlib.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Stores through an archive into a file and returns the file's bytes.
std::string Stored(const std::function<void(CArchive&)>& write)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("AR.BIN");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
        file.Close();
    }
    return harness::ReadHostFile(path);
}

// Loads from an archive over the given bytes.
void Loaded(const std::string& bytes, const std::function<void(CArchive&)>& read)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("AR.BIN");
    harness::WriteHostFile(path, bytes);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

class CPoint3 : public CObject {
    DECLARE_SERIAL(CPoint3)
public:
    SHORT x = 0;
    LONG y = 0;
    CPoint3* next = nullptr;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << x << y;
            ar << next;
        } else {
            ar >> x >> y;
            ar >> next;
        }
    }
};
IMPLEMENT_SERIAL(CPoint3, CObject, 1)

} // namespace

TEST(ArchiveFormat, NumbersAreLittleEndianInTheirDocumentedWidths)
{
    std::string bytes = Stored([](CArchive& ar) {
        ar << BYTE{0xAB} << WORD{0x1234} << SHORT{-2} << DWORD{0x01020304} << LONG{-1} << 1.5f << 2.0;
    });
    EXPECT_EQ(bytes, Bytes({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF,
                            0x00, 0x00, 0xC0, 0x3F, 0,    0,    0,    0,    0,    0,    0,    0x40}));

    Loaded(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        SHORT s;
        DWORD d;
        LONG l;
        float f;
        double g;
        ar >> b >> w >> s >> d >> l >> f >> g;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(d, 0x01020304u);
        EXPECT_EQ(l, -1);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(g, 2.0);
    });
}

TEST(ArchiveFormat, StringLengthsSwitchToTheLongFormAt255)
{
    struct Case {
        int length;
        std::string header;
    };
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {256, Bytes({0xFF, 0x00, 0x01})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        CString text('x', c.length);
        std::string bytes = Stored([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(bytes, c.header + std::string(c.length, 'x')) << c.length;
        Loaded(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back, text) << c.length;
        });
    }
}

TEST(ArchiveFormat, ObjectsCarryTheirClassRecordOnceAndBackReferencesAfter)
{
    CPoint3 second;
    second.x = 7;
    CPoint3 first;
    first.x = 1;
    first.y = 100000;
    first.next = &second;
    second.next = &first; // a cycle: the back reference ends it

    std::string bytes = Stored([&](CArchive& ar) { ar << static_cast<CObject*>(&first); });
    std::string expected = Bytes({0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}) + "CPoint3" + // class 1, schema 1
                           Bytes({0x01, 0x00, 0xA0, 0x86, 0x01, 0x00}) +             // first: x, y
                           Bytes({0x01, 0x80}) +                                     // known class 1
                           Bytes({0x07, 0x00, 0x00, 0x00, 0x00, 0x00}) +             // second: x, y
                           Bytes({0x02, 0x00});                                      // back to object 2
    EXPECT_EQ(bytes, expected);

    Loaded(bytes, [](CArchive& ar) {
        CPoint3* loaded = nullptr;
        ar >> loaded;
        ASSERT_NE(loaded, nullptr);
        std::unique_ptr<CPoint3> a(loaded), b(loaded->next);
        EXPECT_EQ(a->y, 100000);
        EXPECT_EQ(b->x, 7);
        EXPECT_EQ(b->next, a.get());
    });
}

// Reads are served from the archive's 512-byte buffer while it holds them and
// refill it when they reach its end: every value read back whole wherever
// it falls against the buffer's end.
TEST(ArchiveFormat, ValuesAcrossTheBuffersEndReadBackWhole)
{
    // Around the end of a storing archive's buffer, and of a loading one's.
    std::vector<int> leads;
    for (int lead = 500; lead <= 512; ++lead)
        leads.push_back(lead);
    for (int lead = 4084; lead <= 4096; ++lead)
        leads.push_back(lead);
    for (int lead : leads) {
        const CString shortText('s', 40), longest('m', 254), longText('l', 600);
        std::string bytes = Stored([&](CArchive& ar) {
            for (int i = 0; i < lead; ++i)
                ar << BYTE{0x5A};
            ar << WORD{0xBEEF} << DWORD{0x01020304} << shortText << 2.5 << longest << longText << LONG{-7};
        });
        Loaded(bytes, [&](CArchive& ar) {
            for (int i = 0; i < lead; ++i) {
                BYTE filler = 0;
                ar >> filler;
                ASSERT_EQ(filler, 0x5A) << lead;
            }
            WORD w = 0;
            DWORD d = 0;
            double real = 0;
            LONG l = 0;
            CString a, b, c;
            ar >> w >> d >> a >> real >> b >> c >> l;
            EXPECT_EQ(w, 0xBEEF) << lead;
            EXPECT_EQ(d, 0x01020304u) << lead;
            EXPECT_EQ(a, shortText) << lead;
            EXPECT_EQ(real, 2.5) << lead;
            EXPECT_EQ(b, longest) << lead;
            EXPECT_EQ(c, longText) << lead;
            EXPECT_EQ(l, -7) << lead;
            BYTE beyond = 0;
            EXPECT_EQ(ar.Read(&beyond, 1), 0u) << lead;
        });
    }
}

TEST(ArchiveFormat, BadDataRaisesTheArchiveExceptionWithItsCause)
{
    enum Reader { Word, String, Object };
    struct Case {
        const char* what;
        Reader reader;
        std::string bytes;
        int cause;
    };
    const Case cases[] = {
        {"data ends inside a number", Word, Bytes({0x01}), CArchiveException::endOfFile},
        {"string longer than the data", String, Bytes({0x05, 'a', 'b'}), CArchiveException::endOfFile},
        {"class no module knows", Object, Bytes({0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00}) + "CXy",
         CArchiveException::badClass},
        {"class of another schema", Object, Bytes({0xFF, 0xFF, 0x02, 0x00, 0x07, 0x00}) + "CPoint3",
         CArchiveException::badSchema},
        {"reference to nothing read yet", Object, Bytes({0x05, 0x00}), CArchiveException::badIndex},
        {"object cut short", Object, Bytes({0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}) + "CPoint3" + Bytes({0x01}),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        bool thrown = false;
        Loaded(c.bytes, [&](CArchive& ar) {
            try {
                WORD w;
                CString s;
                CObject* object = nullptr;
                switch (c.reader) {
                case Word:
                    ar >> w;
                    break;
                case String:
                    ar >> s;
                    break;
                case Object:
                    ar >> object;
                    delete object;
                    break;
                }
            } catch (CArchiveException* e) {
                thrown = true;
                EXPECT_EQ(e->m_cause, c.cause) << c.what;
                e->Delete();
            }
        });
        EXPECT_TRUE(thrown) << c.what;
    }
}

TEST(ArchiveFormat, ArraysOfStringsAndObjectsRoundTrip)
{
    CStringArray names;
    names.Add("ROOF");
    names.Add(CString('w', 300));
    std::string bytes = Stored([&](CArchive& ar) { names.Serialize(ar); });
    EXPECT_EQ(bytes.substr(0, 7), Bytes({0x02, 0x00, 0x04}) + "ROOF");
    Loaded(bytes, [&](CArchive& ar) {
        CStringArray back;
        back.Serialize(ar);
        ASSERT_EQ(back.GetSize(), 2);
        EXPECT_EQ(back[1], names[1]);
    });
}

TEST(ArchiveFormat, ALoadingArchiveClosedLeavesTheFileWhereItsReadingEnded)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("AR.BIN");
    harness::WriteHostFile(path, std::string(3000, 'a') + std::string(3000, 'b'));
    CFile file(path.c_str(), CFile::modeRead);
    {
        CArchive ar(&file, CArchive::load);
        char first[2990] = {};
        ASSERT_EQ(ar.Read(first, sizeof first), sizeof first);
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 2990u);
    // A second archive on the same file reads on from there.
    CArchive ar(&file, CArchive::load);
    char next[20] = {};
    ASSERT_EQ(ar.Read(next, sizeof next), sizeof next);
    EXPECT_EQ(std::string(next, 20), std::string(10, 'a') + std::string(10, 'b'));
}
