#include "defaultdata.h"

#include "cache.h"
#include "fieldreaders.h"
#include "keyvant/keyvant.h"
#include "modulename.h"
#include "panorix/panorix.h"
#include "pxexception.h"
#include "serialize.h"
#include "textrecordfile.h"
#include "vynlookup.h"

#include <memory>

IMPLEMENT_SERIAL(CPXDefData, CObject, 1)
IMPLEMENT_SERIAL(CPXDefDataArray, CObject, 1)

CPXDefData::~CPXDefData() = default;

void CPXDefData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_nCommand, m_nKeyword, m_strLabel, m_nValue1, m_nValue2, m_nValue3, m_nValue4,
                      m_strPrompt);
}

namespace panorix {

namespace {

std::vector<StampSource> DefaultDataSources()
{
    return {PanorixFile("defaultfile"), KeywordFile()};
}

// Records follow the vocabulary: each command's keywords in order, one
// record each. A command whose run of records is not as long as its keyword
// count is reported when the next command begins.
void ReadRecords(CTextRecordFile& file, const CString& fileName, CPXDefDataArray& table)
{
    int16_t previousCommand = -1;
    int remaining = 0;
    CString previousName;
    for (;;) {
        CString command = ReadName(file);
        if (command == "END")
            return;
        int16_t qualifier = ReadShort(file);
        CString keyword = ReadName(file);
        VynInfo info = LookUpKeyword(command, keyword, qualifier, fileName);
        auto record = std::make_unique<CPXDefData>();
        record->m_nCommand = info.command;
        record->m_nKeyword = info.keyword;
        if (info.command == previousCommand) {
            --remaining;
        } else {
            if (remaining != 0)
                ThrowPXException(38, fileName, previousName);
            remaining = KVTGETNUMKEYWORDS(static_cast<SHORT>(info.command - 1), 1) - 1;
            previousCommand = info.command;
            previousName = command;
        }
        file >> record->m_strLabel >> record->m_nValue1 >> record->m_nValue2 >> record->m_nValue3 >>
            record->m_nValue4 >> record->m_strPrompt;
        table.Add(record.release());
    }
}

BOOL ReadTextFile(CPXDefDataArray& table, BOOL showErrors)
{
    CTextRecordFile file;
    try {
        CString path = GetSettingPath("panorixPath", "defaultfile");
        OpenForReading(file, path);
        ReadRecords(file, GetSetting("files", "defaultfile"), table);
        file.Close();
    } catch (CException* e) {
        file.Abort();
        return HandleReaderException(e, showErrors, "Unexpected error Reading Default Data",
                                     UnexpectedErrorBox::WhenShowingErrors);
    }
    // The records are complete whether or not the cache can be written.
    try {
        WriteTableCache(&table, "defaultbinfile", DefaultDataSources());
    } catch (CException* e) {
        e->Delete();
    }
    return TRUE;
}

} // namespace

CPXDefDataArray*& DefaultData()
{
    static CPXDefDataArray* table = nullptr;
    return table;
}

void DeleteDefaultData()
{
    delete DefaultData();
    DefaultData() = nullptr;
}

BOOL ReadDefaultData(BOOL showErrors)
{
    DeleteDefaultData();
    CPXDefDataArray* table = DefaultData() = new CPXDefDataArray;
    return LoadTableOrText(table, "defaultbinfile", DefaultDataSources(),
                           [table, showErrors] { return ReadTextFile(*table, showErrors); });
}

} // namespace panorix

BOOL PXREADDEFAULTDATAARRAY(int16_t showErrors)
{
    return win::CallExport(panorix::ModuleName, __func__, BOOL{FALSE},
                           [showErrors] { return panorix::ReadDefaultData(showErrors); });
}

// Record k - 1 holds keyword k in a complete file; from there the walk goes
// towards the key, so a file shifted by missing or extra records still finds
// it while its keys ascend.
CPXDefData* PXGETDEFAULTDATA(int16_t keyword)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXDefData* {
        CPXDefDataArray* table = panorix::DefaultData();
        if (!table)
            return nullptr;
        int position = keyword - 1;
        if (position < 0 || position >= table->GetSize())
            return nullptr;
        auto wanted = static_cast<uint16_t>(keyword);
        int direction = static_cast<uint16_t>(table->GetAt(position)->m_nKeyword) > wanted ? -1 : 1;
        while (static_cast<uint16_t>(table->GetAt(position)->m_nKeyword) != wanted) {
            position += direction;
            if (position < 0 || position >= table->GetSize())
                return nullptr;
        }
        return table->GetAt(position);
    });
}
