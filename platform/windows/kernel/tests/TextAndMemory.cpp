#include "win/kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(Collation, WordsSortByLetterThenAccentThenCase)
{
    const std::vector<std::string> sorted = {
        " space",
        "#hash",
        "-dash",
        "007",
        "10",
        "1st",
        "2nd",
        "aeon",
        "\xE6on",
        "apple",
        "Apple",
        "\xE1pple",
        "\xC1pple",
        "applesauce",
        "Bear",
        "\xC7"
        "ava",
        "cave",
        "\x9Aip",
        "stop",
        "Zebra",
        "\xFEorn",
    };
    std::vector<std::string> words = sorted;
    std::reverse(words.begin(), words.end());
    std::rotate(words.begin(), words.begin() + 7, words.end());
    std::sort(words.begin(), words.end(),
              [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(words, sorted);

    EXPECT_EQ(lstrcmp("apple", "apple"), 0);
    EXPECT_EQ(lstrcmpi("apple", "APPLE"), 0) << "lstrcmpi stops before case";
    EXPECT_EQ(lstrcmpi("\xE9t\xE9", "\xC9T\xC9"), 0);
    EXPECT_GT(lstrcmpi("\xE9t\xE9", "ete"), 0) << "but not before accents";
    EXPECT_LT(lstrcmpi("apple", "Bear"), 0) << "not by byte value";
    EXPECT_LT(lstrcmp("", "a"), 0);
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
}

TEST(Collation, CaseFollowsTheCodePage)
{
    char text[] = "caf\xE9 \x9A\x9C\xFF\xDF\xB5 1";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "CAF\xC9 \x8A\x8C\x9F\xDF\xB5 1") << "sharp s and micro have no capital";
    AnsiLower(text);
    EXPECT_STREQ(text, "caf\xE9 \x9A\x9C\xFF\xDF\xB5 1");
    char part[] = "abcd";
    EXPECT_EQ(AnsiUpperBuff(part, 2), 2u);
    EXPECT_STREQ(part, "ABcd");

    // A character in place of a pointer, as programs pass single characters.
    auto upper = [](unsigned char c) {
        return static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(
            AnsiUpper(reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(c)))));
    };
    EXPECT_EQ(upper(0xE9), 0xC9);
    EXPECT_EQ(upper('q'), 'Q');

    EXPECT_TRUE(IsCharAlpha('\xDF'));
    EXPECT_TRUE(IsCharLower('\xDF'));
    EXPECT_FALSE(IsCharUpper('\xDF'));
    EXPECT_TRUE(IsCharUpper('\xC9'));
    EXPECT_FALSE(IsCharAlpha('\xD7')) << "the multiplication sign";
    EXPECT_FALSE(IsCharAlpha('1'));
    EXPECT_TRUE(IsCharAlphaNumeric('1'));

    const char* s = "ab";
    EXPECT_EQ(AnsiNext(s), s + 1);
    EXPECT_EQ(AnsiNext(s + 2), s + 2) << "stays on the terminating zero";
    EXPECT_EQ(AnsiPrev(s, s + 1), s);
    EXPECT_EQ(AnsiPrev(s, s), s);
}

TEST(CodePage, EveryByteSurvivesTheRoundTripAndOthersAreRefused)
{
    for (int b = 1; b < 256; ++b) {
        std::string byte(1, static_cast<char>(b)), back;
        ASSERT_TRUE(cp1252::FromUtf8(cp1252::ToUtf8(byte), back)) << b;
        EXPECT_EQ(back, byte) << b;
    }
    EXPECT_EQ(cp1252::ToUtf8("\x80\x96"), "\xE2\x82\xAC\xE2\x80\x93");
    std::string text;
    EXPECT_FALSE(cp1252::FromUtf8("\xCE\x94", text)) << "a Greek capital delta";
    EXPECT_FALSE(cp1252::FromUtf8("ab\xC3", text)) << "a cut sequence";
    EXPECT_FALSE(cp1252::FromUtf8("\xC0\xAF", text)) << "an overlong form";
}

TEST(Arithmetic, MulDivRoundsToNearest)
{
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {110, 100, 120, 92}, {-110, 100, 120, -92}, {110, -100, -120, 92}, {1, 1, 2, 1},
        {-1, 1, 2, -1},      {5, 3, 0, -1},         {INT_MAX, 2, 1, -1},   {100000, 100000, 100000, 100000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " " << c.numerator << " " << c.denominator;
}

TEST(Arithmetic, WsprintfFormatsWithoutFloatingPoint)
{
    auto format = [](const char* f, auto... arguments) {
        char buffer[1100];
        int length = wsprintf(buffer, f, arguments...);
        EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
        return std::string(buffer);
    };
    EXPECT_EQ(format("%d|%i", -5, 7), "-5|7");
    EXPECT_EQ(format("[%5d][%-5d][%05d]", 42, 42, -42), "[   42][42   ][-0042]");
    EXPECT_EQ(format("%x %04X %u", 255u, 255u, 3000000000u), "ff 00FF 3000000000");
    EXPECT_EQ(format("%ld", LONG{70000}), "70000");
    EXPECT_EQ(format("%s|%.2s|%-4s|%c", "abc", "abc", "ab", 'Z'), "abc|ab|ab  |Z");
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(format("100%% %q"), "100% %q");
    EXPECT_EQ(format("%s", std::string(2000, 'x').c_str()).size(), 1024u);
    // Widths and precisions beyond any int are held at what the output holds.
    EXPECT_EQ(format("%99999999999999999999d", 5).size(), 1024u);
    EXPECT_EQ(format("%-4294967297s|", "ab").size(), 1024u);
    EXPECT_EQ(format("%.99999999999999999999s|", "ab"), "ab|");
}

TEST(GlobalMemory, BlocksAreZeroFilledMovableHandles)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 4096);
    ASSERT_TRUE(block);
    EXPECT_EQ(handles::KindOf(block.value()), handles::Kind::Global);
    EXPECT_EQ(GlobalSize(block), 4096u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(std::all_of(bytes, bytes + 4096, [](unsigned char b) { return b == 0; }));
    bytes[0] = 'A';
    bytes[4095] = 'Z';
    EXPECT_EQ(GlobalFlags(block), 1u);
    EXPECT_EQ(GlobalUnlock(block), FALSE) << "no lock left";

    EXPECT_EQ(GlobalReAlloc(block, 8192, GMEM_MOVEABLE), block);
    bytes = static_cast<unsigned char*>(GlobalLock(block));
    EXPECT_EQ(bytes[0], 'A');
    EXPECT_EQ(bytes[4095], 'Z');
    EXPECT_TRUE(std::all_of(bytes + 4096, bytes + 8192, [](unsigned char b) { return b == 0; }));
    GlobalUnlock(block);

    EXPECT_FALSE(GlobalFree(block));
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(block), block) << "freeing twice fails";
    EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, 17u << 20));
}

// Freed blocks' address space serves the blocks allocated next: whatever a
// freed block held, a new block reads as zeros, to its full size and as it
// grows, and its address range is its own.
TEST(GlobalMemory, ABlockMadeAfterOthersAreFreedIsZerosWhateverTheyHeld)
{
    std::vector<HGLOBAL> freed;
    for (DWORD size : {DWORD{100}, DWORD{4096}, DWORD{20000}, DWORD{70000}}) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        ASSERT_TRUE(block);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
        std::memset(bytes, 0xAB, size);
        GlobalUnlock(block);
        freed.push_back(block);
    }
    for (HGLOBAL block : freed)
        ASSERT_FALSE(GlobalFree(block));
    std::vector<HGLOBAL> made;
    for (DWORD size : {DWORD{50}, DWORD{20000}, DWORD{4096}, DWORD{3000}, DWORD{70000}}) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        ASSERT_TRUE(block);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
        EXPECT_TRUE(std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; })) << size;
        std::memset(bytes, 0xCD, size);
        GlobalUnlock(block);
        ASSERT_EQ(GlobalReAlloc(block, 90000, GMEM_MOVEABLE), block);
        bytes = static_cast<unsigned char*>(GlobalLock(block));
        EXPECT_TRUE(std::all_of(bytes + size, bytes + 90000, [](unsigned char b) { return b == 0; })) << size;
        GlobalUnlock(block);
        made.push_back(block);
    }
    for (HGLOBAL block : made) {
        auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
        EXPECT_EQ(GlobalHandle(bytes), block) << "no two blocks share their bytes";
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST(GlobalMemory, ALockedBlockKeepsItsAddressAndContentWhateverItsSize)
{
    for (UINT flags : {GMEM_MOVEABLE, GMEM_FIXED}) {
        HGLOBAL block = GlobalAlloc(flags, 16);
        auto* locked = static_cast<char*>(GlobalLock(block));
        ASSERT_NE(locked, nullptr);
        std::memcpy(locked, "kept", 5);
        for (DWORD size : {DWORD{100000}, DWORD{3}, DWORD{8u << 20}, DWORD{64}}) {
            ASSERT_EQ(GlobalReAlloc(block, size, GMEM_MOVEABLE), block) << size;
            EXPECT_EQ(GlobalLock(block), locked) << "resized to " << size;
            GlobalUnlock(block);
            EXPECT_EQ(std::memcmp(locked, "kep", 3), 0);
            if (size > 3)
                locked[size - 1] = 'z'; // every byte of the new size is there
        }
        EXPECT_EQ(locked[3], 0) << "bytes given up and taken back read as zeros";
        EXPECT_EQ(GlobalHandle(locked + 10), block);
        EXPECT_FALSE(GlobalReAlloc(block, 0, GMEM_MOVEABLE)) << "a locked block is never discarded";
        GlobalUnlock(block);
        EXPECT_FALSE(GlobalFree(block));
        EXPECT_FALSE(GlobalHandle(locked));
    }

    HLOCAL text = LocalAlloc(LMEM_MOVEABLE, 10);
    char* near = LocalLock(text);
    std::memcpy(near, "near", 5);
    ASSERT_EQ(LocalReAlloc(text, 40000, LMEM_MOVEABLE), text);
    EXPECT_EQ(LocalLock(text), near);
    EXPECT_STREQ(near, "near");
    LocalUnlock(text);
    LocalUnlock(text);
    LocalFree(text);
}

TEST(GlobalMemory, AMoveableBlockThatIsNotLockedCanBeDiscarded)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 64);
    static_cast<char*>(GlobalLock(block))[0] = 'x';
    GlobalUnlock(block);
    ASSERT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDABLE | GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    ASSERT_EQ(GlobalReAlloc(block, 32, GMEM_MOVEABLE), block) << "given memory again";
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 0);
    GlobalUnlock(block);
    GlobalFree(block);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 64);
    EXPECT_FALSE(GlobalReAlloc(fixed, 0, GMEM_MOVEABLE)) << "a fixed block is never discarded";
    GlobalFree(fixed);
}

TEST(GlobalMemory, ALocalHeapInAGlobalBlockHoldsItsOwnAllocations)
{
    // In a fixed block the heap ends where LocalInit said.
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4096);
    ASSERT_FALSE(LocalInit(fixed.value(), 0, 4096)) << "the end lies inside the block";
    ASSERT_TRUE(LocalInit(fixed.value(), 16, 1039));
    {
        memory::LocalHeapScope scope(fixed);
        EXPECT_TRUE(LocalAlloc(LMEM_FIXED, 1000));
        EXPECT_FALSE(LocalAlloc(LMEM_FIXED, 100)) << "past the heap's end";
    }
    EXPECT_EQ(GlobalSize(fixed), 4096u);
    GlobalFree(fixed);

    HGLOBAL segment = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 4096);
    ASSERT_TRUE(LocalInit(segment.value(), 0, GlobalSize(segment) - 16));
    EXPECT_FALSE(LocalInit(segment.value(), 0, 100)) << "one heap per block";

    HLOCAL text;
    {
        memory::LocalHeapScope scope(segment);
        text = LocalAlloc(LHND, 100);
        ASSERT_TRUE(text);
        EXPECT_EQ(LocalSize(text), 100u);
        char* p = LocalLock(text);
        EXPECT_TRUE(std::all_of(p, p + 100, [](char c) { return c == 0; }));
        LocalUnlock(text);
        EXPECT_GE(memory::LocalHeapUsed(segment), 100u);

        EXPECT_EQ(LocalReAlloc(text, 30000, LMEM_MOVEABLE), text);
        EXPECT_FALSE(LocalAlloc(LMEM_MOVEABLE, 40000)) << "a heap never grows past its 64 KiB segment";
        EXPECT_TRUE(LocalAlloc(LMEM_MOVEABLE, 30000));
        EXPECT_GT(GlobalSize(segment), 60000u) << "the block grew with its heap";
        EXPECT_FALSE(GlobalReAlloc(segment, 4096, GMEM_MOVEABLE)) << "never below the heap it holds";
    }
    HLOCAL own = LocalAlloc(LMEM_MOVEABLE, 40000);
    EXPECT_TRUE(own) << "outside the scope: the program's own heap";
    EXPECT_EQ(LocalFree(own), HLOCAL());

    GlobalFree(segment);
    EXPECT_EQ(LocalSize(text), 0u) << "freed with its block";
    memory::LocalHeapScope gone(segment);
    EXPECT_FALSE(LocalAlloc(LMEM_MOVEABLE, 10));
}

// Once the kernel is loaded, the process's heap holds its blocks in huge
// pages where the system gives them on request, so that a start which fills
// megabytes of small blocks takes a few page faults, not one per page.
TEST(ProcessHeap, BlocksLieInHugePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
    std::ifstream policy("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string offered((std::istreambuf_iterator<char>(policy)), {});
    if (offered.empty() || offered.find("[never]") != std::string::npos)
        GTEST_SKIP() << "the system gives no huge pages";
    std::vector<char> touched(256 << 10, 1);
    long hugeKilobytes = 0;
    bool inHeap = false;
    std::ifstream maps("/proc/self/smaps");
    for (std::string line; std::getline(maps, line);) {
        const std::string first = line.substr(0, line.find(' '));
        if (first.find('-') != std::string::npos) // a mapping: its range, then what it maps
            inHeap = line.find("[heap]") != std::string::npos;
        else if (first == "AnonHugePages:" && inHeap)
            hugeKilobytes += std::stol(line.substr(first.size()));
    }
    EXPECT_GT(hugeKilobytes, 0) << touched.size();
}
