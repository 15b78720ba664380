#include "win/handles.h"
#include "win/modules.h"
#include "win/programs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

TEST(HandleValues, ReservedValuesAreNeverHandedOutAndFreedValuesComeBackLate)
{
    int object = 0;
    WORD first = handles::Allocate(handles::Kind::Pen, &object);
    ASSERT_GE(first, handles::FirstValue);
    EXPECT_EQ(handles::Lookup(first, handles::Kind::Pen), &object);
    EXPECT_EQ(handles::Lookup(first, handles::Kind::Brush), nullptr) << "one kind per value";

    handles::Free(first);
    EXPECT_EQ(handles::KindOf(first), handles::Kind::Free);
    WORD next = handles::Allocate(handles::Kind::Pen, &object);
    EXPECT_NE(next, first) << "a freed value is not reused at once";
    handles::Free(next);
}

TEST(HandleValues, ALookupBesideHandingOutSeesAKindWithItsOwnObject)
{
    // Lookups take no lock. With all but a few values held, those few are
    // handed out again and again by another thread, to a pen and a brush
    // object by turns; a lookup of them finds a value free or with the kind
    // and the object it was handed out with. (The moment in which a lookup
    // without the change count could see one kind with the other's object
    // is too short for a test to meet; this checks the lookups' answers
    // while values change under them, in the sanitizer build too.)
    int held = 0, pen = 0, brush = 0;
    std::vector<WORD> holding;
    for (WORD value; (value = handles::Allocate(handles::Kind::Global, &held)) != 0;)
        holding.push_back(value);
    constexpr std::size_t Few = 8;
    ASSERT_GT(holding.size(), Few);
    std::vector<WORD> few(holding.end() - Few, holding.end());
    holding.resize(holding.size() - Few);
    for (WORD value : few)
        handles::Free(value);

    // The thread keeps one value in use while it hands out the next.
    std::atomic<bool> stop = false, started = false;
    std::thread handing([&] {
        WORD last = 0;
        for (int i = 0; !stop; ++i) {
            const bool isPen = i % 2 == 0;
            WORD value = handles::Allocate(isPen ? handles::Kind::Pen : handles::Kind::Brush,
                                           isPen ? static_cast<void*>(&pen) : &brush);
            if (last != 0)
                handles::Free(last);
            last = value;
            started = true;
        }
        if (last != 0)
            handles::Free(last);
    });
    int mismatched = 0, found = 0;
    while (!started)
        std::this_thread::yield();
    for (int round = 0; round < 20000; ++round)
        for (WORD value : few) {
            void* asPen = handles::Lookup(value, handles::Kind::Pen);
            void* asBrush = handles::Lookup(value, handles::Kind::Brush);
            found += (asPen != nullptr) + (asBrush != nullptr);
            mismatched += (asPen && asPen != &pen) + (asBrush && asBrush != &brush);
        }
    stop = true;
    handing.join();
    for (WORD value : holding)
        handles::Free(value);
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(found, 0) << "the lookups met values in use";
}

TEST(HandleValues, TheWholeValueSpaceIsHandedOutWithoutTheReservedValues)
{
    // Every value there is, until the space runs out, then again after all
    // were freed: never 0 to 31, 0xFFFE or 0xFFFF, never one value twice.
    int object = 0;
    for (int round = 0; round < 2; ++round) {
        std::vector<WORD> values;
        std::set<WORD> distinct;
        for (WORD value; (value = handles::Allocate(handles::Kind::Brush, &object)) != 0;) {
            values.push_back(value);
            distinct.insert(value);
            ASSERT_LT(values.size(), 0x10000u) << "allocation never runs out";
        }
        EXPECT_EQ(values.size(), distinct.size()) << "round " << round;
        EXPECT_GE(*distinct.begin(), 32) << "round " << round;
        EXPECT_LE(*distinct.rbegin(), 0xFFFD) << "round " << round;
        EXPECT_FALSE(distinct.contains(0xFFFE));
        EXPECT_FALSE(distinct.contains(0xFFFF));
        EXPECT_EQ(handles::KindOf(0xFFFF), handles::Kind::Free);
        EXPECT_EQ(handles::Lookup(0xFFFE, handles::Kind::Brush), nullptr);
        for (WORD value : values)
            handles::Free(value);
    }
}

TEST(HandleValues, TypedHandlesCompareWithZeroAndPackAsWords)
{
    HWND none;
    EXPECT_TRUE(none == 0);
    EXPECT_TRUE(!none);
    HPEN pen(WORD{0x1234});
    HGDIOBJ object = pen;
    EXPECT_EQ(object.value(), 0x1234);
    EXPECT_EQ(HPEN(object), pen);
    EXPECT_EQ(LOWORD(MAKELONG(pen.value(), 7)), 0x1234);
    EXPECT_EQ(HIWORD(MAKELONG(pen.value(), 7)), 7);
}

TEST(HandleValues, WinExecWithNoHandleLeftAnswersTheSystemsErrorAndStartsNothing)
{
    std::vector<WORD> taken;
    for (WORD value; (value = handles::Allocate(handles::Kind::Task, nullptr)) != 0;)
        taken.push_back(value);
    EXPECT_EQ(WinExec("/bin/true", SW_SHOWNORMAL), 0u) << "out of resources";
    EXPECT_EQ(programs::RunningCount(), 0);
    for (WORD value : taken)
        handles::Free(value);
    UINT started = WinExec("/bin/true", SW_SHOWNORMAL);
    EXPECT_GE(started, HINSTANCE_ERROR);
    EXPECT_EQ(handles::KindOf(static_cast<WORD>(started)), handles::Kind::Task);
}
