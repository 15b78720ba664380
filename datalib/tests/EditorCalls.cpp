// The model core called as the editor calls it: typed numbers from its
// edits, grids and dialogs, commands and references it may pass wrong, new
// components through the creation flow, parameters in the tree, and the
// values every component's symbol carries.
#include "ModelFixture.h"
#include "expriva/records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qenvyn;

class EditorCalls : public SmallBuildingFixture {
protected:
    void SetUp() override
    {
        SmallBuildingFixture::SetUp();
        polygon = CommandIndex("POLYGON");
        height = KeywordIndex("SPACE", "HEIGHT");
        depth = KeywordIndex("SPACE", "DEPTH");
        width = KeywordIndex("SPACE", "WIDTH");
        vertex1 = KeywordIndex("POLYGON", "V1");
        TESSARORESETMODSTRUCT();
    }

    // The data-bound edit's store: the typed text, value kind 5, seven zero
    // words (so no text length), then 1 and 1.
    SHORT StoreTyped(LONG c, LONG k, const char* text, LONG r, SHORT element = -1)
    {
        return VYNSETDATA(c, k, const_cast<char*>(text), r, 0, 0, 1, element, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1,
                          1);
    }
    // The default dialog's store of a user-defined default value: the text
    // (length 0), value kind 7.
    SHORT StoreUserDefault(LONG c, LONG k, const char* text, LONG r)
    {
        return VYNSETDATA(c, k, const_cast<char*>(text), r, 0, 0, 1, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    // A value of the keyword's own form with its text length, as the
    // expression dialog stores expressions (kinds 2, 6, 8).
    SHORT StoreWithLength(LONG c, LONG k, const std::string& text, LONG r, SHORT kind, SHORT element = -1)
    {
        return VYNSETDATA(c, k, const_cast<char*>(text.c_str()), r, 0, 0, 1, element, 0, kind, 0, 0, 0,
                          static_cast<SHORT>(text.size()), 0, 0, 0, 1, 1);
    }
    float Number(LONG c, LONG k, LONG r, SHORT element = 0, SHORT* status = nullptr)
    {
        float value = -1.0f;
        SHORT s = VYNRETRIEVEDATA(c, k, &value, r, element, -1, 0, -1, -1, -1, -1, 0, 2);
        if (status)
            *status = s;
        return value;
    }
    std::string LastError() const
    {
        LONG n = TESSAROGETNUMVYNERRORS();
        if (n <= 0)
            return {};
        return static_cast<const char*>(TESSAROGETVYNERRORSTRUCT()) +
               (n - 1) * expriva::errorlist::RecordSize + expriva::errorlist::Message;
    }
    void BuildTree(std::vector<LONG> commands)
    {
        commands.insert(commands.begin(), static_cast<LONG>(commands.size()));
        INITVYNTREECOMMANDS(commands.data());
        CREATEVYNTREE(nullptr);
    }

    int polygon = 0, height = 0, depth = 0, width = 0, vertex1 = 0;
};

// Each case is one fault the editor's calls met; it answers what went wrong,
// or nothing.
TEST_F(EditorCalls, TheCallsOfTheEditorGetWhatTheyNeed)
{
    struct Case {
        const char* what;
        std::function<std::string()> run;
    };
    auto expect = [](bool ok, const std::string& why) { return ok ? std::string{} : why; };
    const Case cases[] = {
        {"a typed number stored as text without its length",
         [&] {
             SHORT status = 0;
             SHORT stored = StoreTyped(space, height, "12.5", S1);
             float value = Number(space, height, S1, 0, &status);
             return expect(stored == 5 && status == 5 && value == 12.5f,
                           "stored " + std::to_string(stored) + ", read " + std::to_string(value));
         }},
        {"a typed number shorter than a cell is read no further than its NUL",
         [&] {
             auto text = std::make_unique<char[]>(2);
             std::memcpy(text.get(), "7", 2);
             SHORT stored = StoreTyped(space, width, text.get(), S2);
             return expect(stored == 5 && Number(space, width, S2) == 7.0f,
                           "read " + std::to_string(Number(space, width, S2)));
         }},
        {"a parameter's value typed into the grid",
         [&] {
             LONG counter = 0;
             LONG p = VYNCREATEPARAMETER("RATE", 1, "1", &counter);
             SHORT stored = StoreTyped(parameter::Command, 20011, "3.5", p);
             float value = 0;
             VYNRETRIEVEDATA(parameter::Command, 20011, &value, p, -1, -1, 0, -1, -1, -1, -1, 0, 2);
             return expect(p == 1 && stored == 5 && value == 3.5f, "read " + std::to_string(value));
         }},
        {"a user-defined default value typed into the default dialog",
         [&] {
             SHORT stored = StoreUserDefault(space, height, "4.5", S1);
             float value = 0;
             SHORT status = VYNRETRIEVEDEFAULT(1, space, height, &value, 0, S1, -1);
             return expect(stored == 7 && status == 7 && value == 4.5f, "default " + std::to_string(value));
         }},
        {"a bad command given to the tagging is refused",
         [&] {
             for (LONG c : {0L, -1L, 68L, 100000L})
                 if (TESSAROTAGCOMPFORREEVAL(c, S1, 0, 1) != 0)
                     return "command " + std::to_string(c) + " was taken";
             return expect(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0) == 0, "the evaluation failed");
         }},
        {"a new component takes the value of a default expression",
         [&] {
             if (StoreWithLength(space, depth, "1+2", S1, 2) != 2)
                 return std::string("the default expression was refused: ") + LastError();
             LONG counter = 0;
             LONG S3 = VYNCREATEOBJECT(space, F, "Kitchen");
             INSERTVYNTREENODE(F, space, S3, &counter);
             TESSAROTAGCOMPFORREEVAL(space, S3, 0, 1);
             TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0);
             SHORT status = 0;
             float value = Number(space, depth, S3, 0, &status);
             return expect(status == 2 && value == 3.0f,
                           "status " + std::to_string(status) + ", value " + std::to_string(value));
         }},
        {"a parameter's node keeps its reference when the tree is rebuilt",
         [&] {
             LONG counter = 0;
             LONG p = VYNCREATEPARAMETER("LABEL", 0, "North wing", &counter);
             BuildTree({floor, space, parameter::Command});
             const CVYNTreeNode* node = GETVYNNODEBYREFERENCE(p);
             char name[40] = "?";
             SHORT status = VYNRETRIEVEDATA(parameter::Command, 0, name, p, -1, -1, 0, -1, -1, -1, -1, 0, 2);
             return expect(node && node->m_Command == parameter::Command && status == 5 &&
                               std::string(name) == "LABEL",
                           "node " + std::to_string(node != nullptr) + ", name '" + name + "'");
         }},
        {"the name of an empty reference slot reads empty",
         [&] {
             char name[40] = "?";
             SHORT status = VYNRETRIEVEDATA(space, 0, name, S2 + 5, -1, -1, 0, -1, -1, -1, -1, 0, 2);
             return expect(status == 11 && name[0] == '\0', "name '" + std::string(name) + "'");
         }},
        {"an element below -1 is refused and leaves element 0",
         [&] {
             LONG P = VYNCREATEOBJECT(polygon, 0, "Plan");
             float before = Number(polygon, vertex1, P, 0);
             float x = 9.0f;
             SHORT stored = VYNSETDATA(polygon, vertex1, &x, P, 0, 0, 1, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
             return expect(stored == 0 && Number(polygon, vertex1, P, 0) == before,
                           "stored " + std::to_string(stored));
         }},
        {"a wall is not created directly under a floor",
         [&] {
             LONG onFloor = VYNCREATEOBJECT(wall, F, "W");
             LONG onSpace = VYNCREATEOBJECT(wall, S1, "W");
             return expect(onFloor == 0 && onSpace > 0, "under the floor " + std::to_string(onFloor) +
                                                            ", under the space " + std::to_string(onSpace));
         }},
        {"a parameter's name and text refuse quotes and line breaks",
         [&] {
             LONG counter = 0;
             if (VYNCREATEPARAMETER("A\"B", 1, "1", &counter) != 0 ||
                 VYNCREATEPARAMETER("LINES", 0, "one\ntwo", &counter) != 0)
                 return std::string("created");
             LONG p = VYNCREATEPARAMETER("NOTE", 0, "plain", &counter);
             SHORT renamed = StoreWithLength(parameter::Command, 0, "NO\"TE", p, 5);
             std::string renameError = LastError();
             SHORT retexted = StoreTyped(parameter::Command, 20011, "a\r\nb", p);
             return expect(
                 p > 0 && renamed == 0 && retexted == 0 &&
                     renameError == "A name may not be blank or hold quotes or control characters." &&
                     LastError() == renameError,
                 "stored " + std::to_string(renamed) + std::to_string(retexted) + ": " + renameError);
         }},
        {"every component's symbol carries its place among its type",
         [&] {
             VYNCREATEOBJECT(space, F, "Store");
             VYNCREATEOBJECT(space, 0, "Hall");
             std::string seen, places;
             LONG first = GETVYNFIRSTREFERENCEINDEX(space);
             for (LONG r = first; r < first + Command(space).InstanceCount(); ++r) {
                 seen +=
                     std::to_string(VYNSYMBOLINDEXTOVALUE(VYNCOMREFTOSYMBOLINDEX(space, r, 0, -1, -1, 0, 0)));
                 places += std::to_string(r - first + 1);
             }
             return expect(places.size() >= 4 && seen == places, "values " + seen);
         }},
        {"a user default reaches the components that take the default",
         [&] {
             int azimuth = KeywordIndex("SPACE", "AZIMUTH");
             SHORT before = GETVYNDATATYPE(space, azimuth, 0, S2, 0);
             if (StoreUserDefault(space, azimuth, "20", S1) != 7)
                 return "refused: " + LastError();
             std::string seen;
             for (LONG r : {S1, S2}) {
                 SHORT status = 0;
                 float value = Number(space, azimuth, r, 0, &status);
                 seen += std::to_string(status) + "/" + std::to_string(static_cast<int>(value)) + " ";
             }
             return expect(before == 1 && seen == "7/20 7/20 ", "statuses and values " + seen);
         }},
    };
    for (const Case& c : cases) {
        TESSARORESETMODSTRUCT();
        EXPECT_EQ(c.run(), "") << c.what;
        TESSAROINSTALLVALUES(1);
    }
}

// The data-bound edit stores what was typed, and the value read back is the
// number the text names: every number keyword of every command (numbers
// with and without units, whole and fractional, lists), whether the text
// lies inside the keyword's limits or not.
TEST_F(EditorCalls, TypedNumbersRoundTripInEveryNumberKeyword)
{
    const char* const texts[] = {"0",    "3",         "-2",     "12.5",      "0.1",
                                 "1e-3", "0.3333333", "7.25E1", "123456789", "1,234.5"};
    std::vector<std::int32_t> kinds; // data type * 2 + whether it has units
    for (int c = 1; c <= static_cast<int>(vocabulary->commands.size()); ++c) {
        if (c == parameter::Command || Command(c).SymbolType() <= 0 || Command(c).InstanceLimit() <= 0)
            continue;
        LONG r = VYNCREATEOBJECT(c, 0, ("Typed " + std::to_string(c)).c_str());
        ASSERT_GT(r, 0) << "command " << c;
        LONG first = GETFIRSTVYNKEYWORD(c, 0);
        for (LONG k = first; k < first + GETNUMKEYWORDSFROMVYNCOMMAND(c); ++k) {
            std::int32_t type = VYNGETKEYTYPE(k);
            if (!IsNumberDataType(type))
                continue;
            std::int32_t kind = type * 2 + (VYNGETKEYUNITSINDEX(k) > 0 ? 1 : 0);
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                kinds.push_back(kind);
            bool list = IsListDataType(type);
            for (const char* text : texts) {
                TESSARORESETMODSTRUCT();
                SHORT stored = StoreTyped(c, k, text, r, 0);
                float read = -1.0f;
                VYNRETRIEVEDATA(c, k, &read, r, 0, list ? 0 : -1, 0, -1, -1, -1, -1, 0, 2);
                EXPECT_EQ(stored, 5) << "keyword " << k << " of type " << type << " given " << text << ": "
                                     << LastError();
                std::string plain(text);
                std::erase(plain, ',');
                EXPECT_EQ(read, std::strtof(plain.c_str(), nullptr))
                    << "keyword " << k << " of type " << type << " given " << text;
                TESSAROINSTALLVALUES(1);
            }
        }
    }
    EXPECT_GE(kinds.size(), 5u) << "the vocabulary's number types, with and without units";
}
