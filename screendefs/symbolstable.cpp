#include "symbolstable.h"

#include "cache.h"
#include "pxexception.h"
#include "tables.h"
#include "textrecordfile.h"

#include <cstring>
#include <memory>

namespace panorix {

namespace {

// The first field of the record that ends the table begins with this.
constexpr const char* EndOfSymbols = "END_SYMBOL_TABLE";

std::vector<StampSource> SymbolsSources()
{
    return {PanorixFile("symbolsfile"), KeywordFile()};
}

void ReadSymbolRecords(CTextRecordFile& file, CPXSymArray& symbols)
{
    CString path = GetSettingPath("panorixPath", "symbolsfile");
    if (!file.Open(path, CTextRecordFile::modeLoad))
        AfxThrowFileException(CFileException::fileNotFound, -1, path);
    CString label;
    file >> label;
    while (std::strncmp(label, EndOfSymbols, std::strlen(EndOfSymbols)) != 0) {
        int16_t type = static_cast<int16_t>(file.ReadInteger());
        auto symbol = std::make_unique<CPXSymbol>();
        file >> symbol->m_nValue >> symbol->m_strName;
        symbols.AddSymbol(symbol.release(), type);
        file >> label;
    }
    file.Close();
}

} // namespace

BOOL ReadSymbolsFile(BOOL showErrors)
{
    CPXSymArray* symbols = Tables().symbols;
    if (!symbols)
        return FALSE;
    CTextRecordFile file;
    try {
        ReadSymbolRecords(file, *symbols);
        return WriteSymbolsCache();
    } catch (CException* e) {
        file.Abort();
        return HandleReaderException(e, showErrors, UnexpectedScreenDataError);
    }
}

BOOL WriteSymbolsCache()
{
    return WriteTableCache(Tables().symbols, "symbolbinfile", SymbolsSources());
}

BOOL LoadSymbols(BOOL showErrors)
{
    return LoadTableOrText(Tables().symbols, "symbolbinfile", SymbolsSources(),
                           [showErrors] { return ReadSymbolsFile(showErrors); });
}

} // namespace panorix
