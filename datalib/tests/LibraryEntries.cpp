// Components saved to library files as new entries, and the links from
// components to the entries they came from.
#include "ModelFixture.h"
#include "harness/scratch.h"
#include "tessaro/optionlist.h"

#include <string>

using namespace qenvyn;

class LibraryEntries : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        construction = CommandIndex("CONSTRUCTION");
        cons = VYNCREATEOBJECT(construction, 0, "Brick cavity wall");
        ASSERT_GT(cons, 0);
        absorptance = KeywordIndex("CONSTRUCTION", "ABSORPTANCE");
        roughness = KeywordIndex("CONSTRUCTION", "ROUGHNESS");
    }

    // Saves the construction with the entered values (or nothing chosen).
    SHORT Save(const std::string& path, const char* name = "Brick cavity wall", bool entered = true,
               void* own = nullptr)
    {
        return VYNLIBRARYWRITE(path.c_str(), construction, cons, name, "LAYERS-INPUT", "Our brick wall", "",
                               entered ? 1 : 0, 0, 0, 0, own ? 1 : 0, 0, own, nullptr);
    }

    LONG construction = 0, cons = 0, absorptance = 0, roughness = 0;
    harness::TemporaryDirectory scratch;
};

TEST_F(LibraryEntries, AnEntryIsAppendedAtTheLineTheCatalogueCounts)
{
    float value = 0.6f;
    ASSERT_EQ(Set(construction, absorptance, &value, cons, 0), 5);
    // The last line has no line end; a line longer than the catalogue reads
    // at once counts twice.
    std::string longLine(350, 'x');
    std::string path = scratch.Write("USER.LIB", "$LIBRARY-NAME Mine\n$" + longLine + "\n$UNITS ENGLISH");
    EXPECT_EQ(Save(path), 5);
    EXPECT_EQ(scratch.Read("USER.LIB"),
              "$LIBRARY-NAME Mine\n$" + longLine +
                  "\n$UNITS ENGLISH\r\n"
                  "$LIBRARY-ENTRY Brick cavity wall               CONSTRUCTION    LAYERS-INPUT\r\n"
                  "$Our brick wall                                                                  \r\n"
                  "   ABSORPTANCE      = 0.6\r\n"
                  "   ..\r\n");
}

TEST_F(LibraryEntries, NothingWrittenIsNoEntry)
{
    std::string path = scratch.Write("USER.LIB", "$LIBRARY-NAME Mine\n");
    EXPECT_EQ(Save(path), 0) << "no entered value";
    EXPECT_EQ(scratch.Read("USER.LIB"), "$LIBRARY-NAME Mine\n");
    float value = 0.6f;
    ASSERT_EQ(Set(construction, absorptance, &value, cons, 0), 5);
    EXPECT_EQ(Save(path, "Say \"brick\""), 0) << "a name the file cannot quote";
    EXPECT_EQ(Save(scratch.File("MISSING.LIB")), -CFileException::fileNotFound);
    EXPECT_EQ(scratch.Read("USER.LIB"), "$LIBRARY-NAME Mine\n");
    EXPECT_EQ(scratch.Count(), 1u);

    // Line numbers are int16 in the catalogue: a file that would pass them
    // takes no more entries.
    std::string full;
    for (int i = 0; i < 32765; ++i)
        full += "$\n";
    path = scratch.Write("FULL.LIB", full);
    EXPECT_EQ(Save(path), 0);
    EXPECT_EQ(scratch.Read("FULL.LIB"), full);
}

// With the children flag and an option list the entry is written even
// without values of its own; the list is the library's to destroy.
TEST_F(LibraryEntries, TheChildrenFlagWritesTheFrame)
{
    std::string path = scratch.Write("USER.LIB", "$LIBRARY-NAME Mine\n");
    auto* own = new CVYNOptionList(1);
    EXPECT_EQ(Save(path, "Frame", false, own), 2);
    EXPECT_EQ(scratch.Read("USER.LIB"),
              "$LIBRARY-NAME Mine\n"
              "$LIBRARY-ENTRY Frame                           CONSTRUCTION    LAYERS-INPUT\r\n"
              "$Our brick wall                                                                  \r\n"
              "   ..\r\n");
}

// A save that writes no entry leaves the file and the parent's list of
// its children's names as they were: a library in other units than the
// model (its numbers would be read in the library's), refused as a file of
// the wrong kind, and a write that fails, which answers the cause as a
// file that cannot be opened does.
TEST_F(LibraryEntries, ASaveThatWritesNoEntryChangesNothing)
{
    float value = 0.6f;
    ASSERT_EQ(Set(construction, absorptance, &value, cons, 0), 5);
    // The result; the parent's list gathered the name when it was written.
    auto save = [&](const std::string& path) {
        CVYNOptionList parent(1);
        SHORT result = VYNLIBRARYWRITE(path.c_str(), construction, cons, "Brick cavity wall", "LAYERS-INPUT",
                                       "Our brick wall", "", 1, 0, 0, 0, 0, 0, nullptr, &parent);
        EXPECT_EQ(parent.m_Values[0] >= 0, result > 0);
        EXPECT_EQ(parent.m_Texts[0] == "\"Brick cavity wall\"", result > 0);
        return result;
    };

    const std::string metric = "$LIBRARY-NAME Mine\n$UNITS METRIC\n";
    std::string path = scratch.Write("METRIC.LIB", metric);
    EXPECT_EQ(save(path), -CFileException::invalidFile) << "a refusal, not a save with nothing to write";
    EXPECT_EQ(scratch.Read("METRIC.LIB"), metric);

    // The file may grow by a few bytes only, less than the entry.
    const std::string english = "$LIBRARY-NAME Mine\n$UNITS ENGLISH\n";
    path = scratch.Write("ENGLISH.LIB", english);
    SHORT result = 0;
    {
        harness::FileSizeLimit limit(english.size() + 8);
        result = save(path);
    }
    EXPECT_LT(result, 0) << "minus the cause";
    EXPECT_EQ(scratch.Read("ENGLISH.LIB"), english);
    EXPECT_EQ(scratch.Count(), 2u) << "no temporary file is left beside it";

    EXPECT_GT(save(path), 0) << "and with room the entry is written";
}

TEST_F(LibraryEntries, LinksAreStoredCountedAndReset)
{
    LONG other = VYNCREATEOBJECT(construction, 0, "Other wall");
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, cons), 0);
    EXPECT_EQ(VYNSTORELIBLINKDATA(construction, cons, "Brick cavity wall", 1, 0), 1);
    EXPECT_EQ(VYNSTORELIBLINKDATA(construction, other, "Concrete wall", 0, 0), 1);
    EXPECT_EQ(VYNSTORELIBLINKDATA(construction, other, "Bad \"name\"", 0, 0), 0);
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, cons), 1);
    EXPECT_EQ(VYNSTORELIBLINKDATA(construction, cons, "Brick cavity wall", 1, 0), 1);
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, cons), 3) << "a second link is a new record";
    EXPECT_EQ(VYNGETNUMORRESETUSERLIBLINKS(1), 1);
    EXPECT_EQ(VYNGETNUMORRESETUSERLIBLINKS(0), 0);
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, cons), 0);
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, other), 2) << "links to other libraries stay";

    // Unlinking returns values from the library to their defaults.
    float value = 0.5f;
    ASSERT_EQ(Set(construction, absorptance, &value, other, 3), 3);
    float index = 2.0f;
    ASSERT_EQ(Set(construction, roughness, &index, other, 0), 5);
    EXPECT_EQ(VYNSTORELIBLINKDATA(construction, other, nullptr, 0, 0), 1);
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, other), 0);
    EXPECT_EQ(GETVYNDATATYPE(construction, absorptance, 0, other, 0), StatusCommandDefault);
    EXPECT_EQ(GETVYNDATATYPE(construction, roughness, 0, other, 0), StatusEntered);
}

// A deleted component's link record stays in the table, but the component
// is gone: it is no longer counted as linked, and a new component of the
// same name starts without a link.
TEST_F(LibraryEntries, ADeletedComponentLeavesNoLink)
{
    LONG other = VYNCREATEOBJECT(construction, 0, "Other wall");
    ASSERT_EQ(VYNSTORELIBLINKDATA(construction, cons, "Brick cavity wall", 1, 0), 1);
    ASSERT_EQ(VYNSTORELIBLINKDATA(construction, other, "Concrete wall", 1, 0), 1);
    ASSERT_EQ(VYNGETNUMORRESETUSERLIBLINKS(1), 2);
    DELETEVYNCOMPONENT(construction, cons);
    EXPECT_EQ(VYNGETNUMORRESETUSERLIBLINKS(1), 1) << "only the component that is left";
    other = cons; // it took the deleted one's reference
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, other), 2);

    LONG again = VYNCREATEOBJECT(construction, 0, "Brick cavity wall");
    ASSERT_GT(again, 0);
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, again), 0);
    EXPECT_EQ(VYNGETNUMORRESETUSERLIBLINKS(1), 1);
    EXPECT_EQ(VYNGETNUMORRESETUSERLIBLINKS(0), 0);
    EXPECT_EQ(VYNGETLIBLINKINDEX(construction, other), 0);
}
