#include "harness/scratch.h"
#include "keywords.h"
#include "pxexception.h"

#include <gtest/gtest.h>

using namespace panorix;

namespace {

// The number a reader gives for a token, or -1000 - the error code it raised.
int32_t ReadWith(int32_t (*reader)(CTextRecordFile&), const std::string& token)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.Write("K.TXT", token + ",\n");
    CTextRecordFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CTextRecordFile::modeLoad));
    int32_t result = 0;
    try {
        result = reader(file);
    } catch (CPXException* e) {
        classlib::ExceptionOwner owner(e);
        EXPECT_EQ(std::string(e->GetText()), token);
        result = -1000 - e->GetErrorCode();
    }
    file.Close();
    return result;
}

template <auto Reader> int32_t Widened(CTextRecordFile& f)
{
    return Reader(f);
}

} // namespace

TEST(KeywordTables, ReadersTurnTokensIntoNumbersOrTheirError)
{
    struct Case {
        int32_t (*reader)(CTextRecordFile&);
        const char* token;
        int32_t expected;
    };
    const Case cases[] = {
        {Widened<ReadRecordType>, "NAVBAR", 2},
        {Widened<ReadRecordType>, "SPREADHEADER", 27},
        {Widened<ReadRecordType>, "ICONCASE", 37},
        {Widened<ReadRecordType>, "navbar", -1000},
        {Widened<ReadJustification>, "CENTER", 6},
        {Widened<ReadJustification>, "MIDDLE", -1015},
        {Widened<ReadFontType>, "ITALIC_UND", 4096},
        {Widened<ReadFontType>, "HUGE", -1016},
        {Widened<ReadArrowType>, "THICK", 2},
        {Widened<ReadArrowType>, "FAT", -1017},
        {Widened<ReadPlacement>, "MIDDLECENTER", 12},
        {Widened<ReadPlacement>, "CENTER", -1018},
        {Widened<ReadWeatherFileType>, "WYEC2", 8},
        {Widened<ReadWeatherFileType>, "EPW", -1000},
        {Widened<ReadSpreadMode>, "TRANSPOSE", 1},
        {Widened<ReadSpreadMode>, "SIDEWAYS", -1020},
        {Widened<ReadSpreadHeaderType>, "YEAR", 12},
        {Widened<ReadSpreadHeaderType>, "DECADE", -1021},
        {Widened<ReadSpreadKeyType>, "SINGLE_NO_FILL", 2},
        {Widened<ReadSpreadKeyType>, "QUAD", -1022},
        {Widened<ReadSpreadDisplay>, "ALL", 1},
        {Widened<ReadSpreadDisplay>, "SOME", -1030},
        {Widened<ReadComparison>, "!=", 5},
        {Widened<ReadComparison>, "<>", 0},
        {Widened<ReadConditionType>, "unfilled", 6},
        {Widened<ReadConditionType>, "VALUES", -1040},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadWith(c.reader, c.token), c.expected) << c.token;
}

TEST(KeywordTables, LineStylesAndRecordTexts)
{
    EXPECT_EQ(LineStyleOf("DASHDOTDOT"), 4);
    EXPECT_EQ(LineStyleOf("dash"), -1);

    struct Case {
        int16_t type;
        const char* text;
    };
    const Case cases[] = {
        {PX_END, "END"},
        {PX_DATAWIN, "DATAWIN     "},
        {PX_MODTABDLG, "MODTABDLG   "},
        {PX_NONMODTABDLG, "NONMODTABDLG"},
        {PX_EDIT, "EDIT    "},
        {PX_SPREAD, "SPREAD  "},
        {PX_DATANAVWIN, "NAVBAR"},
        {PX_ICONINSTALL, ""},
        {PX_ENDCASE, "ENDCASE"},
        {PX_ICONCASE, ""},
        {99, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(RecordTypeText(c.type)), c.text) << c.type;
}
