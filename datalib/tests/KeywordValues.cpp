// Keyword values stored through the evaluator and read in place: statuses by
// data type and value kind, ranges, lists, rollback, the modification and
// error lists, and parameters.
#include "ModelFixture.h"
#include "expriva/records.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace qenvyn;

// Fixture for keyword-value tests: SetUp builds a metric model with two spaces, a title, a
// holidays component and a polygon, and looks up the keyword indexes. The helpers wrap Set and
// VYNRETRIEVEDATA and read the evaluator's error and modification lists straight from their byte
// records.
class KeywordValues : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // The model is started before any component is created, so every create below lands in it.
        StartMetricModel();
        space = CommandIndex("SPACE");
        title = CommandIndex("TITLE");
        holidays = CommandIndex("HOLIDAYS");
        polygon = CommandIndex("POLYGON");
        S1 = VYNCREATEOBJECT(space, 0, "Office");
        S2 = VYNCREATEOBJECT(space, 0, "Lobby");
        T = VYNCREATEOBJECT(title, 0, "Title");
        H = VYNCREATEOBJECT(holidays, 0, "Holidays");
        P = VYNCREATEOBJECT(polygon, 0, "Plan");
        // Only the last create is checked; if it succeeded, the earlier ones ran against the same
        // started model.
        ASSERT_GT(P, 0);
        width = KeywordIndex("SPACE", "WIDTH");
        height = KeywordIndex("SPACE", "HEIGHT");
        zoneType = KeywordIndex("SPACE", "ZONE-TYPE");
        line1 = KeywordIndex("TITLE", "LINE-1");
        months = KeywordIndex("HOLIDAYS", "MONTHS");
        vertex1 = KeywordIndex("POLYGON", "V1");
        // The ZONE-TYPE symbol whose value is 2; the second-hop test relies on UNCONDITIONED being
        // value 2, CONDITIONED value 1.
        unconditioned = SymbolOfValue(zoneType, 2);
        // Clears the modification list so the creates above are not counted; the modification-list
        // test expects exactly two records after its two stores.
        TESSARORESETMODSTRUCT();
    }

    // Stores a float with kind 0; element -1 addresses a scalar keyword, 0 and up an array or list
    // element.
    SHORT SetNumber(LONG c, LONG k, float value, LONG r, SHORT element = -1)
    {
        return Set(c, k, &value, r, 0, element);
    }
    // Passes the text's length with it, so the text needs no terminator; kind 5 by default, 6 for
    // an expression and 7 for a user default.
    SHORT SetText(LONG c, LONG k, const std::string& text, LONG r, LONG kind = 5, SHORT element = -1)
    {
        return Set(c, k, text.c_str(), r, kind, element, static_cast<LONG>(text.size()));
    }
    // The value starts at -1 so a read that writes nothing shows; the tests show an empty value
    // reads back as 0. The read's status goes to status when one is given.
    float Number(LONG c, LONG k, LONG r, SHORT element = 0, SHORT* status = nullptr)
    {
        float value = -1.0f;
        SHORT s = VYNRETRIEVEDATA(c, k, &value, r, element, -1, 0, -1, -1, -1, -1, 0, 2);
        if (status)
            *status = s;
        return value;
    }
    // Element -1 reads the whole text; the 160-byte buffer holds any LINE-1, which refuses more
    // than 80 characters. Keyword 0 reads the component's name.
    std::string Text(LONG c, LONG k, LONG r)
    {
        char out[160] = "?";
        VYNRETRIEVEDATA(c, k, out, r, -1, -1, 0, -1, -1, -1, -1, 0, 2);
        return out;
    }
    // The error list is an array of fixed-size records; record i's message starts Message bytes
    // into it and is read as a C string.
    std::string ErrorMessage(int i) const
    {
        auto* errors = static_cast<const char*>(TESSAROGETVYNERRORSTRUCT());
        return errors + i * expriva::errorlist::RecordSize + expriva::errorlist::Message;
    }
    // Reads a 32-bit field at byte offset field of error record i.
    std::int32_t ErrorField(int i, std::size_t field) const
    {
        return LoadInt32(static_cast<const std::byte*>(TESSAROGETVYNERRORSTRUCT()) +
                         i * expriva::errorlist::RecordSize + field);
    }
    // Modification records follow a header, so record i lies at FirstRecord + i * RecordSize.
    std::int32_t ModField(int i, std::size_t field) const
    {
        return LoadInt32(static_cast<const std::byte*>(TESSAROGETVYNMODS()) + expriva::modlist::FirstRecord +
                         i * expriva::modlist::RecordSize + field);
    }
    std::int32_t ModCount() const
    {
        // The record count sits in the header at Count; it stops growing at modlist::Capacity.
        return LoadInt32(static_cast<const std::byte*>(TESSAROGETVYNMODS()) + expriva::modlist::Count);
    }
    // The bytes of a component's three storage blocks.
    std::vector<std::byte> Storage(int c, LONG r) const
    {
        // The three blocks are L cells of 4 bytes each, back to back from the storage base, e.g. L
        // = 10 gives 120 bytes; rollback tests compare these bytes exactly.
        LONG L = Command(c).BlockLength();
        const std::byte* at = work + 4 * std::size_t(Reference(r).StorageBase());
        return {at, at + 3 * 4 * L};
    }

    // Command indexes of the five commands used.
    int space = 0, title = 0, holidays = 0, polygon = 0;
    // References of the components SetUp creates.
    LONG S1 = 0, S2 = 0, T = 0, H = 0, P = 0;
    // Keyword indexes, plus the UNCONDITIONED symbol value.
    int width = 0, height = 0, zoneType = 0, line1 = 0, months = 0, vertex1 = 0, unconditioned = 0;
};

TEST_F(KeywordValues, EachDataTypeAndValueKindStoresWithItsStatus)
{
    // A symbol stored by its index takes kind 5 and an int32, not a float.
    std::int32_t symbol = unconditioned;
    float vertexY = 7.5f;
    struct Case {
        const char* what;
        SHORT stored;
        SHORT expectedStatus;
    };
    // Every store runs while the array is built, in order, before any expectation; the last one
    // uses kind 3 and gets 3 back as its status.
    const Case cases[] = {
        {"a number as a float", SetNumber(space, width, 12.5f, S1), 5},
        {"a number as text", SetText(space, height, "4.25", S1), 5},
        {"a symbol index", Set(space, zoneType, &symbol, S2, 5), 5},
        {"a symbol by name", SetText(space, zoneType, "UNCONDITIONED", S1), 5},
        {"a text", SetText(title, line1, "Office block", T), 5},
        {"an array element", Set(polygon, vertex1, &vertexY, P, 0, 1), 5},
        {"a copy with its library status", Set(space, height, &vertexY, S2, 3), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.stored, c.expectedStatus) << c.what;
    EXPECT_EQ(Number(space, width, S1), 12.5f);
    EXPECT_EQ(Number(space, height, S1), 4.25f);
    EXPECT_EQ(Number(space, height, S2), 7.5f);
    // The status kept for the value is the kind it was stored with, here 3.
    EXPECT_EQ(GETVYNDATATYPE(space, height, 0, S2, 0), 3);
    std::int32_t read = 0;
    EXPECT_EQ(VYNRETRIEVEDATA(space, zoneType, &read, S1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(read, unconditioned);
    EXPECT_EQ(Text(title, line1, T), "Office block");
    EXPECT_EQ(Number(polygon, vertex1, P, 1), 7.5f);
    EXPECT_EQ(GETVYNDATATYPE(polygon, vertex1, 1, P, 0), 5);
    // Element 0 was never stored, so it keeps status 1, the default.
    EXPECT_EQ(GETVYNDATATYPE(polygon, vertex1, 0, P, 0), 1) << "the other element keeps its default";
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);

    // The required marker puts the default back; a null value leaves none.
    EXPECT_EQ(SetNumber(space, width, ValueRequired, S1), 1);
    // The required marker returns status 1 and restores the default width of 10.
    EXPECT_EQ(Number(space, width, S1), 10.0f);
    // A null value still returns 5, but the read then gives value 0 and status 0.
    EXPECT_EQ(Set(space, width, nullptr, S1, 0), 5);
    SHORT status = -1;
    EXPECT_EQ(Number(space, width, S1, 0, &status), 0.0f);
    EXPECT_EQ(status, 0);

    // Keyword 0 renames the component; its name must stay unique.
    EXPECT_EQ(SetText(space, 0, "Open Office", S1), 5);
    // Keyword 0 reads the name back, so the rename is in place.
    EXPECT_EQ(Text(space, 0, S1), "Open Office");
    // Lobby is S2's name, so renaming S1 to it is refused with 0.
    EXPECT_EQ(SetText(space, 0, "Lobby", S1), 0);
    EXPECT_EQ(VYNCREATEOBJECT(space, 0, "Open Office"), 0) << "the processor sees the new name";
}

TEST_F(KeywordValues, ValuesThatCannotBeStoredAreRefusedWithAnError)
{
    // A symbol from LOCATION's list, value 1; one case stores it into ZONE-TYPE.
    std::int32_t wrongType = SymbolOfValue(KeywordIndex("SPACE", "LOCATION"), 1);
    const struct {
        const char* what;
        SHORT stored;
    } cases[] = {
        {"a malformed expression", SetText(space, width, "{2 * }", S1, 6)},
        {"a user default expression of a text", SetText(title, line1, "{2 * 3}", T, 8)},
        {"a symbol of another type", Set(space, zoneType, &wrongType, S1, 5)},
        {"a symbol given as a number", SetNumber(space, zoneType, 2.0f, S1)},
        {"a name that is no symbol", SetText(space, zoneType, "NOWHERE", S1)},
        {"a number text that is no number", SetText(space, width, "wide", S1)},
        {"a text longer than its field", SetText(title, line1, std::string(81, 'x'), T)},
        {"a text holding a star", SetText(title, line1, "a * b", T)},
        {"an element past the array", SetNumber(polygon, vertex1, 1.0f, P, 2)},
        {"a keyword of another command", SetNumber(space, line1, 1.0f, S1)},
        {"a component of another command", SetNumber(space, width, 1.0f, T)},
        {"an unknown kind", Set(space, width, &wrongType, S1, 99)},
        {"a number that is not finite", SetNumber(space, width, std::numeric_limits<float>::infinity(), S1)},
        {"a list element far past any list", SetNumber(holidays, months, 1.0f, H, 32767)},
        {"a parameter without a value", Set(parameter::Command, 20011, nullptr, 1, 5)},
    };
    // Every refused store returns 0, whatever the cause.
    for (const auto& c : cases) {
        EXPECT_EQ(c.stored, 0) << c.what;
    }
    // A second malformed expression after all the refusals; only its errors remain in the list.
    EXPECT_EQ(Set(space, width, "{2 +}", S1, 6), 0);
    ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1) << "the error list holds the last store's errors";
    // For an expression fault the Keyword and Element fields carry the fault's first and last
    // character positions instead.
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), 3) << "the fault's first character";
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Element), 3) << "and its last";
    EXPECT_LT(ErrorField(0, expriva::errorlist::Reference), 1000) << "inside the expression's text";
    // Refused stores leave nothing in the modification list, even after fifteen of them.
    EXPECT_EQ(ModCount(), 0) << "nothing refused is recorded";
    // Status 1 shows the default width survived every refused store.
    EXPECT_EQ(GETVYNDATATYPE(space, width, 0, S1, 0), 1) << "the default is still there";
}

// Out-of-range numbers are stored with status 5 and one error record each; the messages show
// WIDTH's range is 0 to 1000.
TEST_F(KeywordValues, NumbersOutsideTheirRangeAreStoredWithAnErrorRecord)
{
    const struct {
        float value;
        const char* message; // empty: in range
    } cases[] = {
        {500.0f, ""},
        {0.0f, ""},
        {-1.0f, "The value -1 is below the minimum of 0."},
        {1001.0f, "The value 1001 is above the maximum of 1000."},
        {ValueUnused, ""},
    };
    // Each store replaces the error list, so every case is checked on its own records.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SetNumber(space, width, c.value, S1), 5);
        // An empty message marks an in-range value, ValueUnused among them.
        if (*c.message == '\0') {
            EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);
            continue;
        }
        ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1);
        EXPECT_EQ(ErrorMessage(0), c.message);
        EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), width);
        // A scalar keyword reports its element as 1.
        EXPECT_EQ(ErrorField(0, expriva::errorlist::Element), 1);
        EXPECT_EQ(ErrorField(0, expriva::errorlist::Reference), S1);
    }
    // A keyword without limits takes anything.
    EXPECT_EQ(SetNumber(space, KeywordIndex("SPACE", "X"), -5000.0f, S1), 5);
    // X has no limits, so -5000 adds no record.
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);
}

TEST_F(KeywordValues, AnEditWithAnErrorIsRolledBackExactlyAndOneWithoutIsKept)
{
    // The first int32 of the list space is its next free position, which must return to its old
    // value after rollback.
    std::byte* listSpace = Resolve(block.Int32(block::ListSpace));
    // Snapshots of storage, the free position and the name before the edit, for exact comparison.
    const std::vector<std::byte> office = Storage(space, S1);
    const std::vector<std::byte> lobby = Storage(space, S2);
    const std::vector<std::byte> days = Storage(holidays, H);
    const std::int32_t nextFree = LoadInt32(listSpace);
    const std::string name = Text(space, 0, S1);

    // Starts the edit; everything stored from here until TESSAROINSTALLVALUES belongs to it.
    TESSARORESETMODSTRUCT();
    EXPECT_EQ(SetNumber(space, width, 40.0f, S1), 5);
    EXPECT_EQ(SetText(space, 0, "Renamed", S1), 5);
    EXPECT_EQ(SetText(space, height, "9", S2, 7), 7) << "a user default reaches the lobby too";
    // Storing element 0 of an empty list allocates list space, moving the free position.
    EXPECT_EQ(SetNumber(holidays, months, 3.0f, H, 0), 5) << "a list made";
    // 2000 is above WIDTH's maximum, so the edit now holds one error.
    EXPECT_EQ(SetNumber(space, width, 2000.0f, S1), 5);
    ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1);
    // Argument 0 undoes every store since the reset: values, the user default, the new list, the
    // free position and the rename.
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(Storage(space, S1), office);
    EXPECT_EQ(Storage(space, S2), lobby);
    EXPECT_EQ(Storage(holidays, H), days);
    EXPECT_EQ(LoadInt32(listSpace), nextFree);
    EXPECT_EQ(Text(space, 0, S1), name);
    EXPECT_EQ(VYNRETRIEVEDEFAULT(1, space, height, nullptr, 0, S1, -1), 0) << "no user default any more";
    // The rolled-back name is free again, so a new component may take it.
    EXPECT_GT(VYNCREATEOBJECT(space, 0, "Renamed"), 0) << "the name rolled back is free again";

    TESSARORESETMODSTRUCT();
    EXPECT_EQ(SetNumber(space, width, 40.0f, S1), 5);
    // Argument 1 keeps the edit, so the following 0 finds nothing to undo and width stays 40.
    TESSAROINSTALLVALUES(1);
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(Number(space, width, S1), 40.0f) << "kept values are no longer rolled back";
}

TEST_F(KeywordValues, UserDefaultsReachEveryComponentThatTakesTheDefault)
{
    // S2 gets an entered value first, so the later user default does not replace it.
    EXPECT_EQ(SetNumber(space, width, 33.0f, S2), 5);
    // Kind 7 stores a user default, returning 7; every component still on the default reads it
    // with status 7.
    EXPECT_EQ(SetText(space, width, "20", S1, 7), 7);
    SHORT status = 0;
    EXPECT_EQ(Number(space, width, S1, 0, &status), 20.0f);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(Number(space, width, S2), 33.0f) << "an entered value stays";
    float out = 0;
    // First argument 1 asks for the user default; it returns status 7 and writes the value.
    EXPECT_EQ(VYNRETRIEVEDEFAULT(1, space, width, &out, 0, S1, -1), 7);
    EXPECT_EQ(out, 20.0f);
    LONG later = VYNCREATEOBJECT(space, 0, "Later");
    EXPECT_EQ(Number(space, width, later, 0, &status), 20.0f) << "new components take the user default";
    EXPECT_EQ(status, 7);

    // The required marker with the evaluator flag removes the user default.
    float required = ValueRequired;
    // The required marker with kind 7 and the last argument 1 removes the user default, returning
    // 1; width falls back to the built-in 10.
    EXPECT_EQ(Set(space, width, &required, S1, 7, -1, 0, 1), 1);
    EXPECT_EQ(Number(space, width, S1, 0, &status), 10.0f);
    EXPECT_EQ(status, 1);
    // First argument 0 reads the built-in default: status 1, value 10.
    EXPECT_EQ(VYNRETRIEVEDEFAULT(0, space, width, &out, 0, S1, -1), 1);
    EXPECT_EQ(out, 10.0f);
}

TEST_F(KeywordValues, ListsGetSpaceWhenAnElementIsStoredAndReadsStayWithinThem)
{
    // Fourth argument 1 asks for the list's capacity, 0 for its defined count; 0 before any store
    // means no list exists.
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, H, 1, 0, -1, 0), 0) << "no list yet";
    EXPECT_EQ(VYNOKTOADDLISTELEMENT(holidays, months, H, 0), 0);
    EXPECT_EQ(SetNumber(holidays, months, 12.0f, H, 0), 5);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, H, 1, 0, -1, 0), 5);
    // Element 6 lies past the capacity of 5, so the list is moved; the defined count becomes 7,
    // elements 0 to 6.
    EXPECT_EQ(SetNumber(holidays, months, 6.0f, H, 6), 5) << "past the capacity: the list moves";
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, H, 0, 0, -1, 0), 7);
    EXPECT_GE(VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, H, 1, 0, -1, 0), 7);
    EXPECT_EQ(GETNUMVYNARRAYELEMS(holidays, months, H), 7);

    float all[16] = {};
    // Element -1 with -1 reads every defined element; 16 floats hold the 7.
    EXPECT_EQ(VYNRETRIEVEDATA(holidays, months, all, H, -1, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(all[0], 12.0f);
    EXPECT_EQ(all[6], 6.0f);
    float one = -1.0f;
    // Index 7 with 7 elements defined (0 to 6) is past the end, so one stays -1.
    VYNRETRIEVEDATA(holidays, months, &one, H, -1, 7, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(one, -1.0f) << "an element past the defined ones is not copied";

    // A defined count above the capacity is kept, but reads stop at the
    // capacity.
    LONG capacity = VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, H, 1, 0, -1, 0);
    // A sixth argument of 0 or more sets the defined count and returns it, even when it is above
    // the capacity.
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, H, 0, 0, capacity + 2, 0), capacity + 2);
    std::vector<float> buffer(static_cast<std::size_t>(capacity) + 4, -1.0f);
    VYNRETRIEVEDATA(holidays, months, buffer.data(), H, -1, -1, 0, -1, -1, -1, -1, 0, 2);
    // The read stops at the capacity, so the slot just past it keeps -1.
    EXPECT_EQ(buffer[static_cast<std::size_t>(capacity)], -1.0f);
}

// An element typed past the defined ones makes the elements between it and
// them defined with 0. Where 0 lies outside the keyword's range the store
// carries the range message for the first of them, so the edit is reset; where
// it lies inside, the list is filled as before.
TEST_F(KeywordValues, AListElementPastTheDefinedOnesCarriesTheRangeMessageOfTheGap)
{
    // Defined-count query for any component and keyword.
    auto defined = [](LONG c, LONG k, LONG r) { return VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, 0, -1, 0); };
    // Index 5 on an empty list leaves indexes 0 to 4 at 0, below MONTHS' minimum of 1; the store
    // returns 5 but records one range error, for element 1.
    EXPECT_EQ(SetNumber(holidays, months, 3.0f, H, 5), 5) << "element 6 of an empty list of months";
    ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1);
    EXPECT_EQ(ErrorMessage(0), "The value 0 is below the minimum of 1.");
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), months);
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Element), 1) << "the first element nobody typed";
    // Rolling back the edit removes the list the gap created.
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(defined(holidays, months, H), 0) << "the reset leaves no list";

    TESSARORESETMODSTRUCT();
    EXPECT_EQ(SetNumber(holidays, months, 3.0f, H, 0), 5);
    EXPECT_EQ(SetNumber(holidays, months, 4.0f, H, 1), 5) << "the next element";
    // Overwriting a defined element leaves the count at 2 and adds no error.
    EXPECT_EQ(SetNumber(holidays, months, 5.0f, H, 0), 5) << "over a defined one";
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);
    EXPECT_EQ(defined(holidays, months, H), 2);

    // Layer thicknesses may be 0: a thickness typed for the third layer
    // alone is kept, the first two standing at 0.
    LONG layers = VYNCREATEOBJECT(CommandIndex("LAYERS"), 0, "Wall layers");
    ASSERT_GT(layers, 0);
    LONG thickness = KeywordIndex("LAYERS", "THICKNESS");
    // Index 2 fills indexes 0 and 1 with 0, which is in THICKNESS's range, so no error and 3
    // defined.
    EXPECT_EQ(SetNumber(CommandIndex("LAYERS"), thickness, 100.0f, layers, 2), 5);
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);
    EXPECT_EQ(defined(CommandIndex("LAYERS"), thickness, layers), 3);
}

TEST_F(KeywordValues, RelocatingAListKeepsItsElementsAndTakesFreshSpace)
{
    LONG days = KeywordIndex("HOLIDAYS", "DAYS");
    std::byte* listSpace = Resolve(block.Int32(block::ListSpace));
    // Relocating an optional list that has none gives it a fresh list of 5 with nothing defined.
    EXPECT_EQ(VYNRELOCATEOPTIONALLIST(holidays, days, H, 9, 0, 0), 1);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, days, H, 1, 0, -1, 0), 5) << "a fresh list of 5";
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, days, H, 0, 0, -1, 0), 0);
    for (SHORT e = 0; e < 3; ++e)
        SetNumber(holidays, days, 10.0f + e, H, e);
    std::int32_t before = LoadInt32(listSpace);
    EXPECT_EQ(VYNRELOCATEOPTIONALLIST(holidays, days, H, 5, 0, 0), 1);
    // After three elements, relocating doubles the capacity to 10, moves the free position by 12
    // and keeps the three values.
    EXPECT_EQ(LoadInt32(listSpace) - before, 12);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, days, H, 1, 0, -1, 0), 10);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, days, H, 0, 0, -1, 0), 3);
    float third = 0;
    VYNRETRIEVEDATA(holidays, days, &third, H, -1, 2, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(third, 12.0f);
    // WIDTH is not a list, so relocation returns 0.
    EXPECT_EQ(VYNRELOCATEOPTIONALLIST(space, width, S1, 5, 0, 0), 0) << "not a list";

    // A new component's lists all get space.
    LONG other = VYNCREATEOBJECT(holidays, 0, "More Holidays");
    // VYNPOSTCREATEOBJECT gives each list of the new component its space, e.g. MONTHS a capacity
    // of 5.
    EXPECT_EQ(VYNPOSTCREATEOBJECT(holidays, other), 1);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, other, 1, 0, -1, 0), 5);
    // Sets the free position 3 cells short of the list space's capacity, too little for a new
    // list, so the next post-create fails.
    StoreInt32(listSpace, LoadInt32(listSpace + listspace::Capacity) - 3);
    EXPECT_EQ(VYNPOSTCREATEOBJECT(holidays, other), 0) << "the list space is full";
}

TEST_F(KeywordValues, ReadsOfMissingValuesParentsAndSecondHops)
{
    std::int32_t parent = -1;
    // Keyword 20000 reads the parent reference; a top-level component has none, giving 0 and
    // status 0.
    EXPECT_EQ(VYNRETRIEVEDATA(space, 20000, &parent, S1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 0);
    EXPECT_EQ(parent, 0);
    char name[40] = "untouched";
    // Keyword 0 writes the name and returns status 11.
    EXPECT_EQ(VYNRETRIEVEDATA(space, 0, name, S1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 11);
    EXPECT_STREQ(name, "Office");

    // A status outside 1..10 is handed back with the empty value.
    CommandRecord command = Command(space);
    // Locates WIDTH's status cell for element 0 in S1's storage, as a cell index into work.
    std::int32_t cell = ComponentCell(Reference(S1).StorageBase(), command.FirstValueOffset(),
                                      VYNGETKEYVALUEPOS(width), 0, command.BlockLength());
    StoreInt32(work + 4 * cell, 12);
    SHORT status = 0;
    EXPECT_EQ(Number(space, width, S1, 0, &status), 0.0f);
    // Status 12 comes back as stored, with value 0.
    EXPECT_EQ(status, 12);

    // The second hop: a symbol's value picks the node of that number in tree
    // order (CONDITIONED 1, UNCONDITIONED 2).
    LONG tree[] = {1, space};
    INITVYNTREECOMMANDS(tree);
    CREATEVYNTREE(nullptr);
    SetNumber(space, height, 8.0f, S2);
    float hop = 0;
    // S2's zone type is still the default CONDITIONED, value 1, so the hop reads the first space,
    // Office, whose HEIGHT default is 3 with status 1.
    EXPECT_EQ(VYNRETRIEVEDATA(space, zoneType, &hop, S2, 0, 0, 0, space, height, 0, -1, 0, 2), 1);
    EXPECT_EQ(hop, 3.0f) << "the first space's default height";
    std::int32_t symbol = unconditioned;
    Set(space, zoneType, &symbol, S2, 5);
    // UNCONDITIONED, value 2, picks the second space, S2, whose height 8 is entered, so status 5.
    EXPECT_EQ(VYNRETRIEVEDATA(space, zoneType, &hop, S2, 0, 0, 0, space, height, 0, -1, 0, 2), 5);
    EXPECT_EQ(hop, 8.0f);
    // The tree holds one holidays component at most, so node 2 is missing and 0 is returned.
    EXPECT_EQ(VYNRETRIEVEDATA(space, zoneType, &hop, S2, 0, 0, 0, holidays, months, 0, -1, 0, 2), 0)
        << "no second node of that command";
}

TEST_F(KeywordValues, TheModificationListRecordsWhatChangedWithinItsCapacity)
{
    SetNumber(space, width, 12.0f, S1);
    SetNumber(polygon, vertex1, 3.0f, P, 1);
    // A refused store adds no record, so only two remain.
    SetText(space, width, "{1 +}", S1, 6); // refused: not recorded
    ASSERT_EQ(ModCount(), 2);
    EXPECT_EQ(ModField(0, expriva::modlist::Command), space);
    EXPECT_EQ(ModField(0, expriva::modlist::Keyword), width);
    EXPECT_EQ(ModField(0, expriva::modlist::Reference), S1);
    EXPECT_EQ(ModField(1, expriva::modlist::Element), 1);
    EXPECT_EQ(ModField(1, expriva::modlist::Reference), P);
    // Command 0 records a project setting with keyword 2101; it is appended as record 2.
    EXPECT_EQ(TESSAROADDVYNMOD(0, 2101, 0, 0, 5, 1), 1) << "a project setting";
    EXPECT_EQ(ModField(2, expriva::modlist::Command), 0);
    EXPECT_EQ(ModField(2, expriva::modlist::Keyword), 2101);

    // 2500 adds run past the capacity; the count stops at Capacity instead of growing.
    for (int i = 0; i < 2500; ++i)
        TESSAROADDVYNMOD(space, width, 0, S1, 0, 0);
    EXPECT_EQ(ModCount(), static_cast<std::int32_t>(expriva::modlist::Capacity));
    TESSARORESETMODSTRUCT();
    EXPECT_EQ(ModCount(), 0);
}

TEST_F(KeywordValues, ParametersAreCreatedWithinTheTableAndReadBack)
{
    LONG counter = 0;
    // Each creation returns the next reference through counter: 1, then 2.
    EXPECT_EQ(VYNCREATEPARAMETER("RATE", 1, "12.5", &counter), 1);
    EXPECT_EQ(VYNCREATEPARAMETER("LABEL", 0, "North wing", &counter), 2);
    float rate = 0;
    EXPECT_EQ(VYNRETRIEVEDATA(parameter::Command, 20011, &rate, 1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(rate, 12.5f);
    char text[40] = "";
    // Keyword 20011 is the value: status 5 for a number parameter, 6 for a text one, which is
    // written as a C string.
    EXPECT_EQ(VYNRETRIEVEDATA(parameter::Command, 20011, text, 2, 0, -1, 0, -1, -1, -1, -1, 0, 2), 6);
    EXPECT_STREQ(text, "North wing");
    // Keyword 0 reads the parameter's name.
    EXPECT_EQ(VYNRETRIEVEDATA(parameter::Command, 0, text, 1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_STREQ(text, "RATE");
    EXPECT_EQ(GETVYNNODEBYREFERENCE(2)->m_Command, parameter::Command);
    EXPECT_EQ(GETVYNDATATYPE(parameter::Command, 20011, 0, 1, 0), 5);

    EXPECT_EQ(SetNumber(parameter::Command, 20011, 4.0f, 1), 5);
    EXPECT_EQ(VYNRETRIEVEDATA(parameter::Command, 20011, &rate, 1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(rate, 4.0f);

    // Refused with 0: a name of 33 characters, a text value of 33 characters, a number type whose
    // text is no number, type 2, and a null name.
    EXPECT_EQ(VYNCREATEPARAMETER(std::string(33, 'P').c_str(), 1, "1", &counter), 0);
    EXPECT_EQ(VYNCREATEPARAMETER("TEXT", 0, std::string(33, 't').c_str(), &counter), 0);
    EXPECT_EQ(VYNCREATEPARAMETER("BAD", 1, "many", &counter), 0);
    EXPECT_EQ(VYNCREATEPARAMETER("TYPE", 2, "1", &counter), 0);
    EXPECT_EQ(VYNCREATEPARAMETER(nullptr, 1, "1", &counter), 0);

    const std::int32_t capacity =
        LoadInt32(Resolve(block.Int32(block::ParameterTable)) + parameter::TableCapacity);
    ASSERT_GT(capacity, 2);
    // References are handed out in order up to the table's capacity, each equal to i.
    for (std::int32_t i = 3; i <= capacity; ++i)
        ASSERT_EQ(VYNCREATEPARAMETER(("P" + std::to_string(i)).c_str(), 1, "1", &counter), i);
    EXPECT_EQ(VYNCREATEPARAMETER("ONE-TOO-MANY", 1, "1", &counter), 0) << "the table is full";
    // Refused creations are not counted, so the instance count equals the capacity.
    EXPECT_EQ(Command(parameter::Command).InstanceCount(), capacity);
}

TEST_F(KeywordValues, EvaluationExportsAnswerForAModelWithoutExpressions)
{
    char text[16] = "untouched";
    // A literal value has no expression text, and kind 6 finds no stored handle; both return 0 and
    // leave the buffer untouched.
    EXPECT_EQ(TESSAROGETEXPRESSIONTEXT(space, width, 0, S1, text, -1, -1), 0) << "a literal has no text";
    EXPECT_EQ(TESSAROGETEXPRESSIONTEXT(space, width, 0, S1, text, 6, -1), 0) << "no handle stored";
    EXPECT_STREQ(text, "untouched");
    // Component -1 means no active component, and evaluation returns 0.
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, -1, 1, 0, 1), 0) << "no active component";
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, S1, 1, 0, 1), 0);
    EXPECT_EQ(TESSAROEVALALLCOMPONENTS(0), 0);
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);

    SetNumber(space, width, 44.0f, S1);
    SetNumber(holidays, months, 4.0f, H, 0);
    LONG copy = VYNCREATEOBJECT(holidays, 0, "Copied Holidays");
    // Copying returns 0 on success and carries S1's entered width to S2.
    EXPECT_EQ(TESSAROCOPYCOMPONENT(space, S1, S2), 0);
    EXPECT_EQ(Number(space, width, S2), 44.0f);
    EXPECT_EQ(TESSAROCOPYCOMPONENT(holidays, H, copy), 0);
    float month = 0;
    EXPECT_EQ(VYNRETRIEVEDATA(holidays, months, &month, copy, -1, 0, 0, -1, -1, -1, -1, 0, 2), 5);
    EXPECT_EQ(month, 4.0f);
    // T is a title, not a space, so the copy returns a non-zero code.
    EXPECT_NE(TESSAROCOPYCOMPONENT(space, S1, T), 0) << "not a space";
}
