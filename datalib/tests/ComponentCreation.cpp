// Whether another component may be created, and its creation through the
// processor.
#include "ModelFixture.h"

using namespace qenvyn;

using ComponentCreation = ModelFixture;

// Each governing command answers with its own index while room remains. The alias ROOF answers
// with EXTERIOR-WALL's index. After one TITLE is created, TITLE answers -1, so its limit here is
// 1, and a second creation returns reference 0. Index 0, and any index past the last command,
// answer 0.
TEST_F(ComponentCreation, TheGoverningCommandAnswersUntilItsLimitIsReached)
{
    int title = CommandIndex("TITLE");
    int wall = CommandIndex("EXTERIOR-WALL");
    int roof = CommandIndex("ROOF");
    EXPECT_EQ(VYNCANCREATEANOTHER(title), title);
    EXPECT_EQ(VYNCANCREATEANOTHER(roof), wall) << "an alias answers with the command whose limit it uses";
    ASSERT_GT(VYNCREATEOBJECT(title, 0, "Title"), 0);
    EXPECT_EQ(VYNCANCREATEANOTHER(title), -1) << "minus the limit";
    EXPECT_EQ(VYNCREATEOBJECT(title, 0, "Another"), 0);
    EXPECT_EQ(VYNCANCREATEANOTHER(0), 0);
    EXPECT_EQ(VYNCANCREATEANOTHER(static_cast<LONG>(vocabulary->commands.size()) + 1), 0);

    // A limit of 0 gives 0; negative limits that never end give 0.
    CommandRecord record = Command(title);
    record.SetInt32(command::InstanceLimit, 0);
    EXPECT_EQ(VYNCANCREATEANOTHER(title), 0);
    // A negative InstanceLimit names the command whose limit is used. Pointing TITLE at ROOF and
    // ROOF back at TITLE makes a two-step cycle, which must end in 0 rather than loop.
    record.SetInt32(command::InstanceLimit, -roof);
    Command(roof).SetInt32(command::InstanceLimit, -title);
    EXPECT_EQ(VYNCANCREATEANOTHER(title), 0) << "a cycle of aliases is not followed for ever";
    EXPECT_EQ(VYNCANCREATEANOTHER(roof), 0);
    // The symbol type of a command caught in that cycle is also 0.
    EXPECT_EQ(GETSYMBOLTYPEFROMVYNCOMMAND(roof), 0);
}

TEST_F(ComponentCreation, CreationWritesTheSubCommandAndAnswersTheNewReference)
{
    int space = CommandIndex("SPACE");
    int floor = CommandIndex("FLOOR");
    LONG f = VYNCREATEOBJECT(floor, 0, "Level 1");
    LONG s = VYNCREATEOBJECT(space, f, "Lobby");
    // Creation under a floor is expected to answer a reference above 1000.
    ASSERT_GT(s, 1000);
    EXPECT_EQ(block.Int32(block::SubCommand), SubCreateComponent);
    EXPECT_EQ(block.Int32(block::SubCommandIndex), space);
    // The name is copied into the 32-character field of the processor block and padded with
    // spaces.
    EXPECT_EQ(block.Text(block::SubName, 32), "Lobby                           ");
    EXPECT_EQ(GETVYNPARENTREFIDX(s), f);
    EXPECT_EQ(GETVYNCOMMANDFROMREFERENCE(s), space);
    // Looking the symbol up by name and by reference must give the same index.
    EXPECT_EQ(VYNSYMBOLNAMETOINDEX("Lobby", GETSYMBOLTYPEFROMVYNCOMMAND(space)),
              VYNCOMREFTOSYMBOLINDEX(space, s, 0, -1, -1, 0, 0));

    // Refused: parameters, a taken name, and names longer than the field.
    const std::int32_t libraryWords = block.Int32(block::LibraryNameWords);
    // Each refusal below returns reference 0.
    EXPECT_EQ(VYNCREATEOBJECT(parameter::Command, 0, "P"), 0);
    EXPECT_EQ(VYNCREATEOBJECT(space, 0, "Lobby"), 0);
    EXPECT_EQ(VYNCREATEOBJECT(space, 0, std::string(33, 'N').c_str()), 0);
    EXPECT_EQ(VYNCREATEOBJECT(space, 0, nullptr), 0);
    // A 33-character name must be refused before any copy, so the word after the name field keeps
    // its value.
    EXPECT_EQ(block.Int32(block::LibraryNameWords), libraryWords)
        << "the field after the U-name is untouched";
    // Exactly 32 characters fill the field and are accepted.
    EXPECT_GT(VYNCREATEOBJECT(space, 0, std::string(32, 'N').c_str()), 0);
}
