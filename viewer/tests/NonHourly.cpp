// The non-hourly catalogues: the shipped list files, the loader's refusals
// with their messages, the lookups, and the key files VELORA writes.
#include "lumirahost.h"

#include "base/viewerstate.h"
#include "files/nonhourly.h"
#include "files/textrecordfile.h"

#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "win/filesystem.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Collects the text of each recorded message box in the order shown, so a test can compare the
// whole sequence with one EXPECT_EQ; an empty vector means no box appeared.
std::vector<std::string> Texts(const std::vector<messagebox::Request>& boxes)
{
    std::vector<std::string> texts;
    for (const auto& box : boxes)
        texts.push_back(box.text);
    return texts;
}

// dynamic_cast gives nullptr when the element is not a CNHLCategory, such as an item among a
// heading's children, so callers can check the kind, as ASSERT_TRUE(building && spaces) does.
CNHLCategory* Category(const CObArray& list, int index)
{
    return dynamic_cast<CNHLCategory*>(list[index]);
}

// Same as Category, for items; nullptr when the element is a heading.
CNHLItem* Item(const CObArray& list, int index)
{
    return dynamic_cast<CNHLItem*>(list[index]);
}

// Drives the list loader directly, without starting the viewer; each test here that loads lists
// gets the shipped files unless LoadsFile points the loads catalogue elsewhere.
class Catalogues : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Deletes the lists and resets the viewer state, so catalogues or settings from one test
        // do not carry into the next.
        DeleteNonHourlyLists();
        ResetViewerState();
    }

    // Puts a loads list file of these lines on drive C and names it in
    // LUMIRA.INI.
    void LoadsFile(const std::string& lines)
    {
        // Writes the lines to the host file behind the DOS path; the INI entry then makes the
        // loader read this file for the loads catalogue, while systems and economics still come
        // from their own files.
        harness::WriteHostFile(dosfs::HostPath("C:\\VELORA\\TEST.LST"), lines);
        ASSERT_TRUE(WriteReviewIniString("files", "loadsNonHourlyFile", "C:\\VELORA\\TEST.LST"));
    }
    // The lookup goes by extension alone, so the dummy name X picks the catalogue; these
    // dereference without a null check, and LookupsByExtensionAndBySeries shows all three
    // extensions resolve.
    static CNHLDat& Loads() { return *GetNHLDatByExtension("X.LRP"); }
    static CNHLDat& Systems() { return *GetNHLDatByExtension("X.SRP"); }
    static CNHLDat& Economics() { return *GetNHLDatByExtension("X.ERP"); }

    harness::HeadlessProgram program;
};

TEST_F(Catalogues, TheShippedListFilesLoadWithoutAMessage)
{
    harness::MessageBoxRecorder boxes;
    // TRUE asks the loader to report refusals; the recorder would hold any box it shows.
    EXPECT_TRUE(LoadNonHourlyLists(TRUE));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();

    // Loads: two headings under "Loads", the second keyed by spaces.
    ASSERT_EQ(Loads().m_categories.GetSize(), 1);
    CNHLCategory* loads = Category(Loads().m_categories, 0);
    EXPECT_STREQ(loads->m_strName, "Loads");
    EXPECT_EQ(loads->m_pParent, nullptr);
    ASSERT_EQ(loads->m_children.GetSize(), 2);
    CNHLCategory* building = Category(loads->m_children, 0);
    CNHLCategory* spaces = Category(loads->m_children, 1);
    ASSERT_TRUE(building && spaces);
    EXPECT_FALSE(building->IsKeyed());
    EXPECT_TRUE(spaces->IsKeyed());
    EXPECT_EQ(spaces->KeyNumber(), 2070);
    EXPECT_EQ(spaces->m_pParent, loads);
    ASSERT_EQ(spaces->m_children.GetSize(), 7);
    CNHLItem* peak = Item(spaces->m_children, 3);
    ASSERT_NE(peak, nullptr);
    EXPECT_STREQ(peak->m_strName, "Peak Cooling Load by Month");
    EXPECT_STREQ(peak->m_strText, "kW");
    // The item line's thirteen integers in order; Value numbers from 1, so integer n is values[n -
    // 1], and the third, 2070, equals the keyed heading's number.
    const int16_t values[] = {1, 4, 2070, -1, 1, 12, 1, 1, 0, 0, 1, -1, 0};
    for (int n = 1; n <= NHLItemValueCount; ++n)
        EXPECT_EQ(peak->Value(n), values[n - 1]) << "integer " << n;
    EXPECT_EQ(peak->m_pParent, spaces);

    ASSERT_EQ(Systems().m_categories.GetSize(), 1);
    EXPECT_EQ(Category(Systems().m_categories, 0)->m_children.GetSize(), 1);
    ASSERT_EQ(Economics().m_categories.GetSize(), 2);
    EXPECT_STREQ(Category(Economics().m_categories, 1)->m_strName, "Plant");
}

TEST_F(Catalogues, EachRefusalShowsItsMessageOnceAndTheOtherTwoStillLoad)
{
    // Shared by four cases, including a HEADING3 after a HEADING1 with no HEADING2 in between:
    // each level needs its parent before it.
    const std::string heading1 = "File must have a HEADING1 before any other type of HEADING";
    const struct {
        const char* what;
        std::string lines;
        // With FALSE, the unknown keyword gives no box but the unexpected END still does; a
        // missing END or a missing file fails without any box even when reporting.
        BOOL report;
        std::string message; // empty: none
    } cases[] = {
        {"END first", "; comment\nEND,\n", TRUE, "Unexpected 'END' in reading input data"},
        {"END first, not reporting", "END,\n", FALSE, "Unexpected 'END' in reading input data"},
        {"a HEADING2 first", "HEADING2,\"B\",0,\nEND,\n", TRUE, heading1},
        {"key lists, then a HEADING2 before any HEADING1",
         "KEYLIST,5,\"Months\",1,\"January\",\"JAN\",1,\nHEADING2,\"B\",0,\nEND,\n", TRUE, heading1},
        {"an ITEM before any heading", "ITEM,\"A\",\"kWh\",1,2,3,4,5,6,7,8,9,10,11,12,13,\nEND,\n", TRUE, heading1},
        {"a HEADING3 without a HEADING2", "HEADING1,\"A\",0,\nHEADING3,\"C\",0,\nEND,\n", TRUE, heading1},
        {"a lower-case keyword", "heading1,\"A\",0,\nEND,\n", TRUE,
         "C:\\VELORA\\TEST.LST \nInvalid Control Heading: 'heading1'"},
        {"an unknown keyword", "HEADING1,\"A\",0,\nTITLE,\"T\",\nEND,\n", TRUE,
         "C:\\VELORA\\TEST.LST \nInvalid Control Heading: 'TITLE'"},
        {"an unknown keyword, not reporting", "TITLE,\nEND,\n", FALSE, ""},
        {"no END", "HEADING1,\"A\",0,\n", TRUE, ""},
        {"a missing file", "", TRUE, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        LoadsFile(each.lines);
        // LoadsFile has written an empty file; the INI is then pointed at NONE.LST, which is never
        // written, so the loader finds no file at all.
        if (each.lines.empty()) {
            ASSERT_TRUE(WriteReviewIniString("files", "loadsNonHourlyFile", "C:\\VELORA\\NONE.LST"));
        }
        harness::MessageBoxRecorder boxes;
        EXPECT_FALSE(LoadNonHourlyLists(each.report));
        std::vector<std::string> expected;
        if (!each.message.empty())
            expected.push_back(each.message);
        EXPECT_EQ(Texts(boxes.Shown()), expected);
        // The other two catalogues load from their own files whatever the loads file did.
        EXPECT_EQ(Systems().m_categories.GetSize(), 1);
        EXPECT_EQ(Economics().m_categories.GetSize(), 2);
        // TearDown runs only once per test, so each case clears the lists itself before the next.
        DeleteNonHourlyLists();
    }
}

TEST_F(Catalogues, WhatWasReadBeforeARefusalStaysAndKeyListsAreFoundFirstByNumber)
{
    // KEYLIST 5 has two entries of label, value text and number; HEADING1 A carries two integers,
    // HEADING2 B one integer (2003), which keys it; a second KEYLIST reuses number 5; the
    // lower-case heading2 is the one refusal, after C and D are already read.
    LoadsFile("KEYLIST,5,\"Months\",2,\"January\",\"JAN\",1,\"February\",\"FEB\",2,\n"
              "HEADING1,\"A\",2,7,8,\n"
              "HEADING2,\"B\",1,2003,\n"
              "ITEM,\"Peak\",\"kW\",1,2,3,4,5,6,7,8,9,5,11,12,13,\n"
              "KEYLIST,5,\"Other\",0,\n"
              "HEADING1,\"C\",0,\n"
              "HEADING3,\"D\",0,\n"
              "heading2,\"E\",0,\n"
              "END,\n");
    harness::MessageBoxRecorder boxes;
    EXPECT_FALSE(LoadNonHourlyLists(TRUE));
    // Only the lower-case heading2 gives a box.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // HEADING3 "D" goes under B, the HEADING2 read last in the file.
    ASSERT_EQ(Loads().m_categories.GetSize(), 2);
    CNHLCategory* a = Category(Loads().m_categories, 0);
    EXPECT_FALSE(a->IsKeyed()) << "two integers make an ordinary heading";
    CNHLCategory* b = Category(a->m_children, 0);
    EXPECT_EQ(b->KeyNumber(), 2003);
    // B holds the item Peak and then D, so D is at index 1.
    ASSERT_EQ(b->m_children.GetSize(), 2);
    EXPECT_STREQ(Category(b->m_children, 1)->m_strName, "D");

    ASSERT_EQ(Loads().m_keyLists.GetSize(), 2);
    // Both key lists carry number 5; the lookup returns Months, the one read first, and an unused
    // number gives nullptr.
    CKeyList* months = Loads().m_keyLists.FindKeyList(5);
    ASSERT_NE(months, nullptr);
    EXPECT_STREQ(months->m_strName, "Months");
    ASSERT_EQ(months->m_items.GetSize(), 2);
    auto* february = static_cast<CKeyListItem*>(months->m_items[1]);
    EXPECT_STREQ(february->m_strLabel, "February");
    EXPECT_STREQ(february->m_strValueText, "FEB");
    EXPECT_EQ(february->m_nNumber, 2);
    EXPECT_EQ(Loads().m_keyLists.FindKeyList(6), nullptr);

    // The full name: headings, the component under a keyed heading, the key
    // entry's name.
    CNHLItem* item = Item(b->m_children, 0);
    // Names are joined with " - ": headings from the top, the component name after the keyed
    // heading B, then the item; a non-empty key entry text is appended last.
    EXPECT_STREQ(item->GetFullName("SPACE-1", ""), "A - B - SPACE-1 - Peak");
    EXPECT_STREQ(item->GetFullName("SPACE-1", "JAN"), "A - B - SPACE-1 - Peak - JAN");
}

TEST_F(Catalogues, LookupsByExtensionAndBySeries)
{
    // Matching ignores case and the directory; no extension, a bare LRP, a longer extension or an
    // empty name gives nullptr.
    EXPECT_EQ(GetNHLDatByExtension("C:\\RUNS\\SAMPLE.lrp"), &Loads());
    EXPECT_EQ(GetNHLDatByExtension("sample.Srp"), &Systems());
    EXPECT_EQ(GetNHLDatByExtension("SAMPLE.ERP"), &Economics());
    for (const char* other : {"SAMPLE.HRP", "SAMPLE", "LRP", "SAMPLE.LRPX", ""})
        EXPECT_EQ(GetNHLDatByExtension(other), nullptr) << other;

    harness::MessageBoxRecorder boxes;
    ASSERT_TRUE(LoadNonHourlyLists(TRUE));
    CObArray& categories = Loads().m_categories;
    CNHLCategory* spaces = Category(Category(categories, 0)->m_children, 1);
    CNHLItem* peak = Item(spaces->m_children, 3);
    EXPECT_STREQ(peak->GetFullName("SPACE-1", ""), "Loads - Space Loads - SPACE-1 - Peak Cooling Load by Month");

    // The fields take the peak item's integers in order: 1, 4, 2070, -1, 1, 12, 1, 1, then w10 for
    // the ninth, which the search does not compare, so 99 still matches.
    SeriesSpec series{};
    series.reportNumber = 1;
    series.variableNumber = 4;
    series.w5 = 2070;
    series.w8 = -1;
    series.w6 = 1;
    series.pointCount = 12;
    series.w7 = 1;
    series.w54 = 1;
    series.w10 = 99; // the 9th integer is not carried
    series.firstNameKey = 0;
    series.w12 = 1;
    series.w13 = -1;
    series.w14 = 0;
    EXPECT_EQ(FindNHLItem(&categories, &series), peak);
    // With the third integer 0 the match moves to the fourth item under the unkeyed building
    // heading.
    series.w5 = 0;
    EXPECT_EQ(FindNHLItem(&categories, &series), Item(Category(Category(categories, 0)->m_children, 0)->m_children, 3))
        << "the building's entry of the same report";
    series.w14 = 1;
    EXPECT_EQ(FindNHLItem(&categories, &series), nullptr) << "the 13th integer differs";
    series.w14 = 0;
    // No item carries report number -1.
    series.reportNumber = -1;
    EXPECT_EQ(FindNHLItem(&categories, &series), nullptr);
}

using CatalogueStartUp = LumiraHost;

TEST_F(CatalogueStartUp, TheViewerLoadsTheCataloguesAtStartAndDeletesThemAtExit)
{
    // Start loads all three catalogues from the shipped files with no box; Stop deletes them,
    // leaving empty category and key-list arrays for each kind.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    EXPECT_EQ(GetNHLDatByExtension("X.LRP")->m_categories.GetSize(), 1);
    EXPECT_EQ(GetNHLDatByExtension("X.ERP")->m_categories.GetSize(), 2);
    Stop();
    for (const char* kind : {"X.LRP", "X.SRP", "X.ERP"}) {
        EXPECT_EQ(GetNHLDatByExtension(kind)->m_categories.GetSize(), 0) << kind;
        EXPECT_EQ(GetNHLDatByExtension(kind)->m_keyLists.GetSize(), 0) << kind;
    }
}

TEST_F(CatalogueStartUp, ARefusedListFileIsReportedAndTheViewerStillStarts)
{
    // The systems list starts with END and is refused; the answer is set up before Start so the
    // box does not block start-up.
    harness::WriteHostFile(dosfs::HostPath("C:\\VELORA\\TEST.LST"), "END,\n");
    ASSERT_TRUE(WriteReviewIniString("files", "systemsNonHourlyFile", "C:\\VELORA\\TEST.LST"));
    program.AnswerMessageBox("Unexpected 'END'", IDOK);
    ASSERT_TRUE(Start());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Texts(program.MessageBoxesShown()), std::vector<std::string>{"Unexpected 'END' in reading input data"});
    // Only the refused catalogue stays empty; economics still loads.
    EXPECT_EQ(GetNHLDatByExtension("X.SRP")->m_categories.GetSize(), 0);
    EXPECT_EQ(GetNHLDatByExtension("X.ERP")->m_categories.GetSize(), 2);
}

// ---- Key files ----

struct KeyObjects {
    // Owns whatever ReadKeyFile put in the list and deletes it on scope exit, also when an ASSERT
    // returns early.
    ~KeyObjects() { DeleteObjects(list); }
    CKeyObject* At(int index) const { return static_cast<CKeyObject*>(list[index]); }
    std::vector<std::string> Names(int index) const
    {
        std::vector<std::string> names;
        const CKeyObject* object = At(index);
        for (int i = 0; i < object->m_names.GetSize(); ++i) {
            auto* name = static_cast<CKeyObjectName*>(object->m_names[i]);
            // Each name must carry its object's key number.
            EXPECT_EQ(name->m_nKeyNumber, object->m_nNumber);
            names.push_back(static_cast<const char*>(name->m_strName));
        }
        return names;
    }
    CObArray list;
};

TEST(KeyFiles, TheGoldenKeyFileReadsWithEveryKeyObjectAndName)
{
    harness::HeadlessProgram program;
    harness::MessageBoxRecorder boxes;
    KeyObjects objects;
    // The golden file has to read with no box at all.
    ASSERT_TRUE(ReadKeyFile((std::string(VELORA_SOURCE_DIR) + "/editor/app/tests/projects/SAMPLE.NHK").c_str(),
                            objects.list));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    const struct {
        int number;
        const char* text;
        int count;
    } expected[] = {
        {2001, "component cost", 0}, {2005, "utility rate", 0},        {2006, "block charge", 0},
        {2007, "ratchet", 0},        {2010, "hvac system", 1},         {2019, "thermal zone", 4},
        {2020, "exterior wall", 14}, {2040, "underground wall", 2},    {2046, "interior wall", 2},
        {2050, "window", 7},         {2055, "door", 1},                {2061, "pump", 2},
        {2062, "circulation loop", 3}, {2063, "chiller", 1},           {2064, "boiler", 1},
        {2065, "dw heater", 0},      {2066, "heat rejection", 1},      {2068, "electric generator", 0},
        {2069, "thermal storage", 0}, {2070, "space", 4},              {2085, "electric meter", 0},
        {2086, "fuel meter", 0},     {2087, "steam meter", 0},         {2088, "chw meter", 1},
        {2091, "materials cost", 0},
    };
    // The table is in file order; count is the number of names under each object.
    ASSERT_EQ(objects.list.GetSize(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < objects.list.GetSize(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(objects.At(i)->m_nNumber, expected[i].number);
        EXPECT_STREQ(objects.At(i)->m_strKeyText, expected[i].text);
        EXPECT_EQ(objects.Names(i).size(), static_cast<size_t>(expected[i].count));
    }
    // Index 19 is key 2070 (space), 12 is 2062 (circulation loop), 6 is 2020 (exterior wall).
    EXPECT_EQ(objects.Names(19), (std::vector<std::string>{"Open office ground", "Meeting room ground",
                                                           "Open office first", "Meeting room first"}));
    EXPECT_EQ(objects.Names(12).back(), "Hot water");
    EXPECT_EQ(objects.Names(6).front(), "South wall ground");
    EXPECT_EQ(objects.Names(6).back(), "Roof meeting room");
}

TEST(KeyFiles, AKeyFileThatCannotBeReadGivesOneMessageNamingItAndKeepsNothing)
{
    harness::HeadlessProgram program;
    harness::TemporaryDirectory scratch;
    const std::string good = "KEYOBJ, 2070, \"Space\", 1\n  \"S1\"\n";
    const struct {
        const char* what;
        std::string bytes; // empty: no file
        std::string message;
    } cases[] = {
        {"a count that is not a number", good + "KEYOBJ, 2063, \"Chiller\", x\nEND\n",
         "cannot be read: line 3 is not a key entry."},
        {"an entry without its keyword", good + "2063, \"Chiller\", 0\nEND\n",
         "cannot be read: line 3 is not a key entry."},
        {"no END", good, "cannot be read: it ends before its END."},
        {"no file", "", "cannot be opened."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        std::string path = scratch.File("RUN.NHK");
        // Removes the file a previous case wrote, so the no-file case really has none.
        std::remove(path.c_str());
        if (!each.bytes.empty())
            scratch.Write("RUN.NHK", each.bytes);
        harness::MessageBoxRecorder boxes;
        KeyObjects objects;
        EXPECT_FALSE(ReadKeyFile(path.c_str(), objects.list));
        // Even when the first object was read before the fault, the list is left empty.
        EXPECT_EQ(objects.list.GetSize(), 0);
        // One box: "The key file ", the path, a space and the reason.
        EXPECT_EQ(Texts(boxes.Shown()), std::vector<std::string>{"The key file " + path + " " + each.message});
    }
}

} // namespace
