#include "typedarrays.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class ArchiveFile {
public:
    std::string Store(const std::function<void(CArchive&)>& write)
    {
        {
            CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            write(ar);
        }
        return harness::ReadHostFile(m_path);
    }

    void Load(const std::function<void(CArchive&)>& read)
    {
        CFile file(m_path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        read(ar);
    }

private:
    harness::TemporaryDirectory m_directory;
    std::string m_path = m_directory.File("ARRAYS.BIN");
};

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

} // namespace

TEST(TypedArrays, GrowingAllocatesByTheGrowByOrExactly)
{
    struct Case {
        const char* what;
        int16_t startSize, growBy, newSize;
        int16_t allocated;
    };
    const Case cases[] = {
        {"first block is exact", 0, 0, 10, 10},
        {"grow-by step when it is enough", 10, 16, 11, 26},
        {"exact size when the step is not enough", 10, 16, 40, 40},
        {"grow-by 0 grows exactly", 10, 0, 11, 11},
        {"shrinking keeps the block", 10, 0, 4, 10},
        {"size 0 frees the block", 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CIntArray a;
        a.SetSize(c.startSize, c.growBy);
        for (int16_t i = 0; i < c.startSize; ++i)
            a[i] = 5;
        a.SetSize(c.newSize);
        EXPECT_EQ(a.GetSize(), c.newSize) << c.what;
        EXPECT_EQ(a.GetAllocated(), c.allocated) << c.what;
        EXPECT_EQ(a.GetData() == nullptr, c.allocated == 0) << c.what;
        for (int16_t i = c.startSize; i < c.newSize; ++i)
            EXPECT_EQ(a[i], 0) << c.what << ": new elements are zero";
    }
}

TEST(TypedArrays, ShrinkingThenFreeExtraAndRegrowingZeroesTheNewTail)
{
    CIntArray a;
    a.SetSize(3);
    a[2] = 9;
    a.SetSize(2);
    a.SetSize(3);
    EXPECT_EQ(a[2], 0) << "elements between the old and new size are cleared";
    a.SetSize(1);
    a.FreeExtra();
    EXPECT_EQ(a.GetAllocated(), 1);
}

TEST(TypedArrays, InsertRemoveAndInsertArray)
{
    CIntArray a;
    for (int16_t v : {1, 2, 3})
        a.Add(v);
    a.InsertAt(5, 7, 2);
    ASSERT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(a[5], 7);
    EXPECT_EQ(a[6], 7);

    a.InsertAt(1, 8); // 1 8 2 3 0 0 7 7
    EXPECT_EQ(a[1], 8);
    EXPECT_EQ(a[2], 2);
    a.RemoveAt(0, 2); // 2 3 0 0 7 7
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(a.GetSize(), 6);

    CIntArray other;
    EXPECT_EQ(a.InsertArrayAt(0, other), 0) << "an empty array inserts nothing";
    other.Add(-4);
    other.Add(-5);
    EXPECT_EQ(a.InsertArrayAt(1, other), 2);
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(a[1], -4);
    EXPECT_EQ(a[2], -5);
    EXPECT_EQ(a[3], 3);
    EXPECT_EQ(a.Find(3), 3);
    EXPECT_EQ(a.Find(99), -1);
}

TEST(TypedArrays, LongContainsLooksOnlyAtTheFirstCount)
{
    CLongArray a;
    for (int32_t v : {10, 20, 30})
        a.Add(v);
    EXPECT_FALSE(a.Contains(30, 2));
    EXPECT_TRUE(a.Contains(30, 3));
    EXPECT_TRUE(a.Contains(30, -1));
}

TEST(TypedArrays, EachArrayWritesItsCountAndElementsInItsWidth)
{
    ArchiveFile file;
    CIntArray ints;
    ints.Add(-2);
    CLongArray longs;
    longs.Add(-1);
    longs.Add(100000);
    CFloatArray floats;
    floats.Add(1.5f);
    CDoubleArray doubles;
    doubles.Add(2.0);
    CCharPtrArray pointers;
    char text[] = "x";
    pointers.Add(text);

    std::string bytes = file.Store([&](CArchive& ar) {
        ints.Serialize(ar);
        longs.Serialize(ar);
        floats.Serialize(ar);
        doubles.Serialize(ar);
        pointers.Serialize(ar);
    });
    EXPECT_EQ(
        bytes,
        Bytes({0x01, 0x00, 0xFE, 0xFF,                                       // ints
               0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xA0, 0x86, 0x01, 0x00,   // longs
               0x01, 0x00, 0x00, 0x00, 0xC0, 0x3F,                           // floats
               0x01, 0x00, 0,    0,    0,    0,    0,    0,    0,    0x40})) // doubles; pointers: nothing
        << "no class tags, and the pointer array writes nothing";

    file.Load([&](CArchive& ar) {
        CIntArray i;
        CLongArray l;
        CFloatArray f;
        CDoubleArray d;
        CCharPtrArray p;
        p.Add(text);
        i.Serialize(ar);
        l.Serialize(ar);
        f.Serialize(ar);
        d.Serialize(ar);
        p.Serialize(ar);
        EXPECT_EQ(i[0], -2);
        ASSERT_EQ(l.GetSize(), 2);
        EXPECT_EQ(l[0], -1);
        EXPECT_EQ(l[1], 100000);
        EXPECT_EQ(f[0], 1.5f);
        EXPECT_EQ(d[0], 2.0);
        EXPECT_EQ(p.GetSize(), 1) << "loading leaves a pointer array unchanged";
    });
}

TEST(TypedArrays, WrittenThroughAPointerTheyCarryTheirClassRecord)
{
    ArchiveFile file;
    CIntArray ints;
    ints.Add(3);
    std::string bytes = file.Store([&](CArchive& ar) { ar << &ints; });
    EXPECT_EQ(bytes,
              Bytes({0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00}) + "CIntArray" + Bytes({0x01, 0x00, 0x03, 0x00}));
    file.Load([](CArchive& ar) {
        CIntArray* loaded = nullptr;
        ar >> loaded;
        std::unique_ptr<CIntArray> owner(loaded);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ((*loaded)[0], 3);
    });
}
