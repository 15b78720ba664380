// The model's content fingerprint, by the road of each change: it moves with
// what the input file holds and with nothing else, and a change put back
// puts it back.
#include "ModelFixture.h"

#include <functional>

using namespace qenvyn;

// Adds a reader of the content fingerprint and a float store to the small building model.
class ContentFingerprint : public SmallBuildingFixture {
protected:
    static std::uint64_t Fingerprint() { return tessaro::internal::TessaroContentFingerprint(); }
    // Type 0 stores a float; 5 is the status of a successful store.
    SHORT SetNumber(LONG c, LONG k, float value, LONG r, SHORT element = -1)
    {
        return Set(c, k, &value, r, 0, element);
    }
};

TEST_F(ContentFingerprint, MovesWithWhatTheInputFileHoldsAndWithNothingElse)
{
    const LONG holidays = CommandIndex("HOLIDAYS");
    const LONG months = KeywordIndex("HOLIDAYS", "MONTHS");
    const LONG width = KeywordIndex("SPACE", "WIDTH");
    const LONG H = VYNCREATEOBJECT(holidays, 0, "Public");
    ASSERT_GT(H, 0);
    ASSERT_EQ(SetNumber(holidays, months, 12.0f, H, 0), 5);
    LONG changes = 0;
    // The tree is built and the modification record reset before the roads are taken, so each road
    // starts from a committed model.
    CREATEVYNTREE(&changes);
    TESSARORESETMODSTRUCT();
    // The lobby's symbol, found with the symbol type of spaces, is the value that chooses it as a
    // parent.
    const LONG lobby = VYNSYMBOLNAMETOINDEX("Lobby", GETSYMBOLTYPEFROMVYNCOMMAND(space));
    ASSERT_GT(lobby, 0);
    // count(n) passes n to the list-count call for the holidays' MONTHS; the roads set 3, set 3
    // again, then 2 and back to 3.
    auto count = [&](LONG n) { return VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, H, 0, 0, n, 0); };
    const struct {
        const char* road;
        std::function<void()> change;
        bool changes;
    } roads[] = {
        {"a value stored", [&] { SetNumber(space, width, 11.0f, S1); }, true},
        {"the same value stored again", [&] { SetNumber(space, width, 11.0f, S1); }, false},
        {"a value stored and rolled back",
         [&] {
             // The 12 is rolled back, leaving the 11 committed by the roads before.
             SetNumber(space, width, 12.0f, S1);
             TESSAROINSTALLVALUES(0);
         },
         false},
        {"a value stored and stored back",
         [&] {
             // The 13 is committed and then 11 stored over it: the content is as it was, so the
             // fingerprint must be too.
             SetNumber(space, width, 13.0f, S1);
             TESSAROINSTALLVALUES(1);
             SetNumber(space, width, 11.0f, S1);
         },
         false},
        {"a parent chosen", [&] { Set(wall, 20000, &lobby, W1, 5); }, true},
        {"the same parent chosen again", [&] { Set(wall, 20000, &lobby, W1, 5); }, false},
        {"a linkage set", [&] { VYNGETSETLINKAGE(space, S1, S2); }, true},
        {"the same linkage set again", [&] { VYNGETSETLINKAGE(space, S1, S2); }, false},
        {"a list's count set", [&] { count(3); }, true},
        {"the same count set again", [&] { count(3); }, false},
        {"a count set and set back",
         [&] {
             // Ends on the 3 set by the roads before.
             count(2);
             count(3);
         },
         false},
        {"a component created", [&] { VYNCREATEOBJECT(space, F, "Store"); }, true},
        {"a component deleted", [&] { DELETEVYNCOMPONENT(space, S2); }, true},
        {"a parameter created", [&] { VYNCREATEPARAMETER("RATE", 1, "2.5", &changes); }, true},
        {"a library link stored", [&] { VYNSTORELIBLINKDATA(space, S1, "Open plan office", 0, 0); }, true},
        {"a library link removed", [&] { VYNSTORELIBLINKDATA(space, S1, nullptr, 0, 0); }, true},
        {"a library link removed where there is none", [&] { VYNSTORELIBLINKDATA(space, S1, nullptr, 0, 0); },
         false},
        {"the geometry recalculated", [&] { VYNRECALCGEOMETRY(); }, false},
        {"the tree built again", [&] { CREATEVYNTREE(&changes); }, false},
        {"an error flag reset", [&] { VYNREFERRORFLAGRESET(S1, 0); }, false},
        {"a list moved in the list space", [&] { VYNRELOCATEOPTIONALLIST(holidays, months, H, 9, 0, 0); },
         false},
        {"every expression evaluated", [&] { TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0); }, false},
        {"the model read again", [&] { READQENVYNINPUTFILE(0, 1, 0, 0); }, true},
    };
    // The roads share one model and run in order, so each road named "again" or "back" depends on
    // the one before it.
    for (const auto& each : roads) {
        SCOPED_TRACE(each.road);
        const std::uint64_t before = Fingerprint();
        each.change();
        EXPECT_EQ(Fingerprint() != before, each.changes);
        TESSAROINSTALLVALUES(1); // each change kept, as the editor's commit keeps it
        // The commit must not change the answer: a kept change still differs, and an unchanged
        // model still matches.
        EXPECT_EQ(Fingerprint() != before, each.changes);
    }
}
