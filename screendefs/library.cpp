// The component-library catalogue: built from the library files PANORIX.INI
// lists, kept in its cache, refreshed when a library file or the keyword
// definitions change, and grown when a component is saved to a library.
#include "library.h"

#include "cache.h"
#include "keyvant/keyvant.h"
#include "modulename.h"
#include "panorix/panorix.h"
#include "platformservices.h"
#include "pxexception.h"
#include "serialize.h"
#include "settings.h"
#include "textrecordfile.h"

#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

IMPLEMENT_SERIAL(CVYNLibEntry, CObject, 1)
IMPLEMENT_SERIAL(CVYNLibEntryArray, CObject, 1)
IMPLEMENT_SERIAL(CVYNLibrary, CObject, 1)
IMPLEMENT_SERIAL(CVYNLibraryArray, CObject, 1)
IMPLEMENT_SERIAL(CVYNComLibCategory, CObject, 1)
IMPLEMENT_SERIAL(CVYNComLibCatArray, CObject, 1)
IMPLEMENT_SERIAL(CVYNLibCatArray, CObject, 1)

CVYNLibEntry::~CVYNLibEntry() = default;

void CVYNLibEntry::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_nCommand, m_nCategory, m_lLine, m_lSymbolType, m_strUName, m_strDescription1,
                      m_strDescription2);
}

CVYNLibrary::~CVYNLibrary()
{
    m_entries.DeleteAll();
}

void CVYNLibrary::Empty()
{
    m_strName = " ";
    m_commandTypes.RemoveAll();
    m_entries.DeleteAll();
}

void CVYNLibrary::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_strFileName, m_time, m_lSize, m_strName, m_bEnglish);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_commandTypes.GetSize());
        for (int16_t i = 0; i < m_commandTypes.GetSize(); ++i)
            ar << m_commandTypes.GetAt(i);
    } else {
        WORD count = 0;
        ar >> count;
        m_commandTypes.RemoveAll();
        for (WORD i = 0; i < count; ++i) {
            int16_t type = 0;
            ar >> type;
            m_commandTypes.Add(type);
        }
    }
    m_entries.Serialize(ar);
}

CVYNLibraryArray::~CVYNLibraryArray()
{
    DeleteAll();
}

void CVYNLibraryArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_keywordTime, m_lKeywordSize);
    SerializeElements(ar);
}

CVYNComLibCategory::~CVYNComLibCategory() = default;

void CVYNComLibCategory::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_strName, m_bSymbol, m_nSymbolIndex, m_nSymbolType);
}

CVYNComLibCatArray::~CVYNComLibCatArray()
{
    DeleteAll();
}

void CVYNComLibCatArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_nCommand);
    SerializeElements(ar);
}

CVYNLibCatArray::~CVYNLibCatArray()
{
    DeleteAll();
}

void CVYNLibCatArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeElements(ar);
}

CVYNComLibCatArray* CVYNLibCatArray::FindCommand(int16_t command) const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i) && GetAt(i)->m_nCommand == command)
            return GetAt(i);
    }
    return nullptr;
}

namespace panorix {

namespace {

constexpr const char* Uncategorized = "(uncategorized)";
constexpr const char* NameMarker = "$LIBRARY-NAME ";
constexpr const char* UnitsMarker = "$UNITS ";
constexpr const char* EntryMarker = "$LIBRARY-ENTRY ";
constexpr int MarkerLength = 15; // of EntryMarker
constexpr int UNameWidth = 32;
constexpr int CommandWidth = 16;
constexpr int CategoryWidth = 16;
// The command/keyword list naming the keywords whose symbols are categories.
constexpr int16_t CategoryKeywordList = 46;
// The keyword size of a catalogue whose build has not ended well.
constexpr int32_t IncompleteBuildSize = -1;

struct Catalogue {
    CVYNLibraryArray* libraries = nullptr;
    CVYNLibCatArray* categories = nullptr;
};

Catalogue& TheCatalogue()
{
    static Catalogue catalogue;
    return catalogue;
}

bool StartsWith(const char* line, const char* marker)
{
    return std::strncmp(line, marker, std::strlen(marker)) == 0;
}

bool IsTrailingBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// Up to `width` characters from `start` (fewer where the line ends), with
// trailing white space removed.
CString Field(const char* line, int start, int width)
{
    const int length = static_cast<int>(std::strlen(line));
    if (start >= length)
        return CString();
    int end = width < 0 || start + width > length ? length : start + width;
    while (end > start && IsTrailingBlank(line[end - 1]))
        --end;
    return CString(std::string(line + start, line + end).c_str());
}

// The next line of the file; false at its end.
bool NextLine(CTextRecordFile& file)
{
    try {
        file.ReadLine();
        return true;
    } catch (CFileException* e) {
        if (e->m_cause != CFileException::endOfFile)
            throw;
        e->Delete();
        return false;
    }
}

CString LineNumberText(int32_t line)
{
    CString text;
    text.Format("%ld", static_cast<long>(line));
    return text;
}

// The category symbol of the text: one of the symbols of a keyword that
// command/keyword list 46 names for the command.
bool FindCategorySymbol(int16_t command, const char* text, int16_t& type, int16_t& index)
{
    for (int16_t i = 0;; ++i) {
        const int16_t keyword = PXGETVYNKEYINCOMKEYLIST(CategoryKeywordList, command, i);
        if (keyword == 0)
            return false;
        const int16_t symbolType = GETVYNSYMBOLTYPE(command, keyword);
        if (symbolType <= 0)
            continue;
        const int16_t symbolIndex = GETVYNSYMBOLINDEX(symbolType, text);
        if (symbolIndex > 0) {
            type = symbolType;
            index = symbolIndex;
            return true;
        }
    }
}

// The position of the text's category in the command's set, appended when
// new; -1 when the set cannot be had.
int16_t ResolveCategory(int16_t command, const char* text)
{
    Catalogue& catalogue = TheCatalogue();
    if (!catalogue.categories)
        return -1;
    CVYNComLibCatArray* set = catalogue.categories->FindCommand(command);
    if (!set) {
        auto created = std::make_unique<CVYNComLibCatArray>();
        created->m_nCommand = command;
        auto* uncategorized = new CVYNComLibCategory;
        uncategorized->m_strName = Uncategorized;
        created->Add(uncategorized);
        set = created.get();
        catalogue.categories->Add(created.release());
    }
    if (!text || text[0] == '\0')
        return 0;

    auto category = std::make_unique<CVYNComLibCategory>();
    int16_t symbolType = 0;
    int16_t symbolIndex = 0;
    if (FindCategorySymbol(command, text, symbolType, symbolIndex)) {
        for (int i = 1; i < set->GetSize(); ++i) {
            const CVYNComLibCategory* c = set->GetAt(i);
            if (c && c->m_bSymbol && c->m_nSymbolType == symbolType && c->m_nSymbolIndex == symbolIndex)
                return static_cast<int16_t>(i);
        }
        char name[SettingLength] = {};
        const bool named =
            symbolType >= 100 && PXGETSYMBOL((static_cast<int32_t>(symbolIndex) << 16) | symbolType, name);
        category->m_strName = named ? name : text;
        category->m_bSymbol = 1;
        category->m_nSymbolType = symbolType;
        category->m_nSymbolIndex = symbolIndex;
    } else {
        for (int i = 1; i < set->GetSize(); ++i) {
            if (set->GetAt(i) && std::strcmp(set->GetAt(i)->m_strName, text) == 0)
                return static_cast<int16_t>(i);
        }
        category->m_strName = text;
    }
    return static_cast<int16_t>(set->Add(category.release()));
}

// The file's status; false when it cannot be read.
bool StatusOf(const CString& path, DWORD& time, int32_t& size)
{
    CFileStatus status;
    if (path.IsEmpty() || !CFile::GetStatus(path, status))
        return false;
    time = static_cast<DWORD>(status.m_mtime.GetTime());
    size = static_cast<int32_t>(status.m_size);
    return true;
}

// The cache into fresh lists; false (and empty lists) when it cannot be
// opened or read whole, so a damaged cache is simply rebuilt.
bool LoadCatalogueCache(Catalogue& catalogue)
{
    auto categories = std::make_unique<CVYNLibCatArray>();
    auto libraries = std::make_unique<CVYNLibraryArray>();
    bool loaded = false;
    CFile cache;
    const CString path = GetSettingPath("panorixPath", "vynlibbinfile");
    if (!path.IsEmpty() && cache.Open(path, CFile::modeRead)) {
        try {
            CArchive ar(&cache, CArchive::load, 512);
            categories->Serialize(ar);
            libraries->Serialize(ar);
            ar.Close();
            loaded = true;
        } catch (CArchiveException* e) {
            e->Delete();
        } catch (CFileException* e) {
            e->Delete();
        }
        cache.Close();
    }
    if (!loaded) {
        categories = std::make_unique<CVYNLibCatArray>();
        libraries = std::make_unique<CVYNLibraryArray>();
    }
    DeleteLibraryCatalogue();
    catalogue.categories = categories.release();
    catalogue.libraries = libraries.release();
    return loaded;
}

// Reads one library file into the library at the position.
void ReadLibraryFile(int16_t position, const CString& fileName, const CString& path, BOOL showErrors)
{
    CVYNLibrary& library = *TheCatalogue().libraries->GetAt(position);
    CTextRecordFile file;
    if (!file.Open(path, CTextRecordFile::modeLoad))
        AfxThrowFileException(CFileException::fileNotFound, -1, path);

    // The library's name: the first name line.
    bool named = false;
    while (!named && NextLine(file)) {
        if (StartsWith(file.GetLine(), NameMarker)) {
            library.m_strName = Field(file.GetLine(), static_cast<int>(std::strlen(NameMarker)), -1);
            named = true;
        }
    }
    if (!named) {
        library.m_strName.Empty();
        ThrowPXException(35, path, "");
    }

    // Its units: the first units line; without one English units.
    file.Rewind();
    bool unitsFound = false;
    while (!unitsFound && NextLine(file)) {
        if (StartsWith(file.GetLine(), UnitsMarker)) {
            const char* word = file.GetLine() + std::strlen(UnitsMarker);
            library.m_bEnglish = std::strncmp(word, "ENGLISH", 7) == 0 ? 1 : 0;
            unitsFound = true;
        }
    }
    if (!unitsFound) {
        library.m_bEnglish = 1;
        if (showErrors)
            ReportPXException(CPXException(36, path, ""));
    }

    // The entries: each header with up to two description lines.
    file.Rewind();
    int32_t lineNumber = 0;
    bool haveLine = NextLine(file);
    ++lineNumber;
    while (haveLine) {
        if (!StartsWith(file.GetLine(), EntryMarker)) {
            haveLine = NextLine(file);
            ++lineNumber;
            continue;
        }
        const CString header = file.GetLine();
        const int32_t headerLine = lineNumber;
        if (static_cast<int>(std::strlen(header)) - MarkerLength < UNameWidth + 1)
            ThrowPXException(32, fileName, LineNumberText(headerLine));
        const CString uName = Field(header, MarkerLength, UNameWidth);
        const CString command = Field(header, MarkerLength + UNameWidth, CommandWidth);
        const CString category = Field(header, MarkerLength + UNameWidth + CommandWidth, CategoryWidth);
        VynInfo info;
        info.commandName = command;
        info.keywordName = nullptr;
        if (command.IsEmpty() || !GETVYNINFO(&info, 1))
            ThrowPXException(37, fileName, LineNumberText(headerLine));

        // A description line begins with "$"; the next header is never one.
        CString descriptions[2];
        int described = 0;
        haveLine = NextLine(file);
        ++lineNumber;
        while (haveLine && described < 2 && file.GetLine()[0] == '$' &&
               !StartsWith(file.GetLine(), EntryMarker)) {
            descriptions[described++] = Field(file.GetLine(), 1, -1);
            haveLine = NextLine(file);
            ++lineNumber;
        }
        PXSAVETOLIBRARY(position, info.command, headerLine, info.symbolType, uName, category, descriptions[0],
                        descriptions[1]);
    }
}

BOOL BuildCatalogue(int16_t force, int16_t showErrors)
{
    Catalogue& catalogue = TheCatalogue();
    DWORD keywordTime = 0;
    int32_t keywordSize = 0;
    const bool keywordStatus = StatusOf(GetSettingPath("qenzPath", "vynkeyfile"), keywordTime, keywordSize);

    const bool cached = LoadCatalogueCache(catalogue);
    CVYNLibraryArray& libraries = *catalogue.libraries;
    if (!cached || force || !keywordStatus || libraries.m_keywordTime != keywordTime ||
        libraries.m_lKeywordSize != keywordSize) {
        libraries.m_keywordTime = keywordTime;
        force = 1;
    }
    // Until the build has read every library, the keyword stamp is one no
    // file has: a build that ends part-way leaves a catalogue that no later
    // start takes as complete, even once a save has written it to the cache.
    libraries.m_lKeywordSize = IncompleteBuildSize;
    bool changed = false;
    std::vector<bool> listed(static_cast<size_t>(libraries.GetSize()), false);
    const CString directory = GetSetting("paths", "qenzPath");

    // The keys Lib1, Lib2, ... up to the first without a value; the
    // section's default key is never taken for one.
    for (int n = 1;; ++n) {
        CString key;
        key.Format("Lib%d", n);
        const CString fileName = GetSettingWithoutDefault("libraries", key);
        if (fileName.IsEmpty())
            break;
        const CString path = directory + fileName;
        {
            CFile probe;
            if (!probe.Open(path, CFile::modeRead))
                ThrowPXException(33, path, "");
        }
        DWORD time = 0;
        int32_t size = 0;
        if (!StatusOf(path, time, size))
            ThrowPXException(34, path, "");

        int position = -1;
        for (int i = 0; i < libraries.GetSize(); ++i) {
            if (libraries.GetAt(i) && strcasecmp(libraries.GetAt(i)->m_strFileName, fileName) == 0) {
                position = i;
                break;
            }
        }
        if (position >= 0 && listed[static_cast<size_t>(position)])
            continue; // a file named by two keys is catalogued once
        if (position >= 0 && !force && libraries.GetAt(position)->m_time == time &&
            libraries.GetAt(position)->m_lSize == size) {
            listed[static_cast<size_t>(position)] = true;
            continue;
        }
        changed = true;
        if (position >= 0) {
            libraries.GetAt(position)->Empty();
        } else {
            position = libraries.Add(new CVYNLibrary);
            listed.push_back(false);
        }
        listed[static_cast<size_t>(position)] = true;
        CVYNLibrary& library = *libraries.GetAt(position);
        library.m_strFileName = fileName;
        library.m_time = time;
        library.m_lSize = size;
        ReadLibraryFile(static_cast<int16_t>(position), fileName, path, showErrors);
    }

    // Libraries no key names any more are dropped; later ones move down.
    for (int i = libraries.GetSize() - 1; i >= 0; --i) {
        if (!listed[static_cast<size_t>(i)]) {
            delete libraries.GetAt(i);
            libraries.RemoveAt(i);
            changed = true;
        }
    }
    libraries.m_lKeywordSize = keywordSize;
    if (changed || force)
        return PXSAVELIBRARYBINFILE(0);
    return TRUE;
}

} // namespace

void DeleteLibraryCatalogue()
{
    Catalogue& catalogue = TheCatalogue();
    delete catalogue.libraries;
    catalogue.libraries = nullptr;
    delete catalogue.categories;
    catalogue.categories = nullptr;
}

} // namespace panorix

using namespace panorix;

BOOL INITLIBRARYDATA(int16_t force, int16_t showErrors)
{
    return win::CallExport(ModuleName, __func__, BOOL{FALSE}, [&]() -> BOOL {
        try {
            return BuildCatalogue(force, showErrors);
        } catch (CException* e) {
            return HandleReaderException(e, showErrors, "Unknown error Reading Library Data",
                                         UnexpectedErrorBox::WhenShowingErrors);
        }
    });
}

BOOL PXINITLIBDATA(int16_t showErrors)
{
    return INITLIBRARYDATA(0, showErrors);
}

BOOL PXSAVELIBRARYBINFILE(int16_t refreshTimes)
{
    return win::CallExport(ModuleName, __func__, BOOL{FALSE}, [&]() -> BOOL {
        Catalogue& catalogue = TheCatalogue();
        if (!catalogue.libraries || !catalogue.categories)
            return FALSE;
        if (refreshTimes) {
            const CString directory = GetSetting("paths", "qenzPath");
            for (int i = 0; i < catalogue.libraries->GetSize(); ++i) {
                CVYNLibrary* library = catalogue.libraries->GetAt(i);
                if (!library || library->m_strFileName.IsEmpty())
                    break;
                StatusOf(directory + library->m_strFileName, library->m_time, library->m_lSize);
            }
        }
        WriteCache(GetSettingPath("panorixPath", "vynlibbinfile"), {}, [&](CArchive& ar) {
            catalogue.categories->Serialize(ar);
            catalogue.libraries->Serialize(ar);
        });
        return TRUE;
    });
}

BOOL PXSAVETOLIBRARY(int16_t library, int16_t commandType, int32_t lineNumber, int32_t symbolType,
                     const char* uName, const char* categoryText, const char* description1,
                     const char* description2)
{
    return win::CallExport(ModuleName, __func__, BOOL{FALSE}, [&]() -> BOOL {
        Catalogue& catalogue = TheCatalogue();
        // The position is checked: a save never reaches past the libraries.
        if (!catalogue.libraries || library < 0 || library >= catalogue.libraries->GetSize())
            return FALSE;
        CVYNLibrary* target = catalogue.libraries->GetAt(library);
        const int16_t category = ResolveCategory(commandType, categoryText);
        if (!target || category < 0)
            return FALSE;
        auto entry = std::make_unique<CVYNLibEntry>();
        entry->m_nCommand = commandType;
        entry->m_nCategory = category;
        entry->m_lLine = lineNumber;
        entry->m_lSymbolType = symbolType;
        entry->m_strUName = uName ? uName : "";
        entry->m_strDescription1 = description1 ? description1 : "";
        entry->m_strDescription2 = description2 ? description2 : "";
        if (!target->m_commandTypes.Contains(commandType))
            target->m_commandTypes.Add(commandType);
        target->m_entries.Add(entry.release());
        return TRUE;
    });
}

int16_t PXGETNUMBEROFLIBRARIES()
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> int16_t {
        const Catalogue& catalogue = TheCatalogue();
        return catalogue.libraries ? static_cast<int16_t>(catalogue.libraries->GetSize()) : 0;
    });
}

CVYNLibrary* PXGETLIBRARY(int16_t index, int16_t commandType)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CVYNLibrary* {
        const Catalogue& catalogue = TheCatalogue();
        if (!catalogue.libraries || index < 0 || index >= catalogue.libraries->GetSize())
            return nullptr;
        CVYNLibrary* library = catalogue.libraries->GetAt(index);
        if (!library || commandType <= 0)
            return library;
        return library->m_commandTypes.Contains(commandType) ? library : nullptr;
    });
}

int16_t PXGETNUMLIBCATEGORIES(int16_t commandType)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> int16_t {
        const CVYNComLibCatArray* set = PXGETLIBCATEGORYARRAY(commandType);
        return set ? static_cast<int16_t>(set->GetSize()) : 0;
    });
}

CVYNComLibCatArray* PXGETLIBCATEGORYARRAY(int16_t commandType)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CVYNComLibCatArray* {
        const Catalogue& catalogue = TheCatalogue();
        return catalogue.categories ? catalogue.categories->FindCommand(commandType) : nullptr;
    });
}

BOOL PXLIBCATEGORYHASENTRIES(int16_t commandType, int16_t category)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> BOOL {
        for (int16_t i = 0; i < PXGETNUMBEROFLIBRARIES(); ++i) {
            const CVYNLibrary* library = PXGETLIBRARY(i, commandType);
            for (int e = 0; library && e < library->m_entries.GetSize(); ++e) {
                const CVYNLibEntry* entry = library->m_entries.GetAt(e);
                if (entry && entry->m_nCommand == commandType && entry->m_nCategory == category)
                    return TRUE;
            }
        }
        return FALSE;
    });
}

BOOL PXUNAMEINLIBRARY(const char* uName, int16_t commandType, int16_t library)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> BOOL {
        const CVYNLibrary* found = PXGETLIBRARY(library, commandType);
        for (int e = 0; found && uName && e < found->m_entries.GetSize(); ++e) {
            const CVYNLibEntry* entry = found->m_entries.GetAt(e);
            if (entry && entry->m_nCommand == commandType && std::strcmp(entry->m_strUName, uName) == 0)
                return TRUE;
        }
        return FALSE;
    });
}
