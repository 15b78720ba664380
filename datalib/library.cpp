// Library entries and links: a component appended to a library file as a
// new entry, and the links from components to the entries they came from.
#include "classlib.h"
#include "processor.h"
#include "tessaro/optionlist.h"
#include "tessaro/tessaro.h"
#include "writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

using namespace qenvyn;
using namespace tessaro;

namespace {

// Lines are counted as the catalogue counts them when it reads the file:
// one per read of at most this many characters less one.
constexpr UINT CatalogueLinePiece = 300;
// The catalogue keeps an entry's line number in 16 bits.
constexpr LONG MaxLibraryLine = 32767;
constexpr std::size_t EntryNameWidth = 32;
constexpr std::size_t CommentWidth = 80;

// The output of an entry, gathered before the file is touched.
class StringFile : public CStdioFile {
public:
    void Write(const void* buffer, UINT count) override
    {
        text.append(static_cast<const char*>(buffer), count);
    }
    std::string text;
};

// Link record n (1-based) within the table's capacity; empty outside it.
LibraryLinkRecord LinkRecordAt(LONG n)
{
    Processor& p = TheProcessor();
    if (!p.libraryLinks || !p.libraryLinkCounts || n < 1 ||
        n > LoadInt32(p.libraryLinkCounts + librarylink::CountsCapacity))
        return {};
    std::int64_t handle =
        static_cast<std::int64_t>(p.libraryLinks - p.arena.base) + std::int64_t{n - 1} * librarylink::Size;
    if (handle <= 0 || handle > std::int64_t{p.arena.size})
        return {};
    return LibraryLinkRecord(ResolveFarPointer(p.arena, static_cast<FarPointer>(handle), librarylink::Size));
}

// A name or text that a header or comment line can hold: nothing that ends
// the line, and for a name nothing that ends its quotes either.
bool IsOneLine(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char ch) { return ch == '\n' || ch == '\r'; });
}

// The children's entry names, gathered in the parent's option list: the
// slot of the component's type, or the first free one.
void GatherEntryName(CVYNOptionList* list, LONG symbolType, std::string_view entryName)
{
    if (!list)
        return;
    std::string quoted = "\"" + std::string(TrimmedText(entryName)) + "\"";
    for (int i = 0; i < list->m_Count; ++i) {
        if (list->m_Values[i] != symbolType)
            continue;
        std::string text = static_cast<const char*>(list->m_Texts[i]);
        std::string piece = "," + quoted;
        if ((text.size() + piece.size()) / 50 > text.size() / 50)
            piece = "\n      " + piece;
        list->m_Texts[i] = (text + piece).c_str();
        return;
    }
    for (int i = 0; i < list->m_Count; ++i) {
        if (list->m_Values[i] >= 0)
            continue;
        list->m_Values[i] = symbolType;
        list->m_Texts[i] = quoted.c_str();
        return;
    }
}

// What a library file holds already: its lines as the catalogue counts
// them, whether the last one ends, and whether its first units line gives
// metric units (English without one).
struct LibraryFileState {
    LONG lines = 0;
    bool lastEnded = true;
    bool metric = false;
};

LibraryFileState ReadLibraryFileState(CStdioFile& file)
{
    LibraryFileState state;
    char piece[CatalogueLinePiece];
    bool unitsGiven = false;
    while (file.ReadString(piece, CatalogueLinePiece)) {
        ++state.lines;
        if (state.lastEnded && !unitsGiven && std::strncmp(piece, "$UNITS ", 7) == 0) {
            unitsGiven = true;
            state.metric = std::strncmp(piece + 7, "ENGLISH", 7) != 0;
        }
        std::size_t n = std::strlen(piece);
        state.lastEnded = n > 0 && piece[n - 1] == '\n';
    }
    return state;
}

// An entry's text: its header line with the entry's name, command word and
// category, its comments, and the component's data; a line end first for a
// last line that lacks one.
std::string LibraryEntryText(const std::string& name, LONG c, LONG command, const std::string& category,
                             const std::string (&comments)[2], LONG reference, const WritableStatuses& flags,
                             bool lastEnded)
{
    StringFile entry;
    VynOutput out(entry);
    if (!lastEnded)
        out.Write("\n");
    std::string header = "$LIBRARY-ENTRY " + name;
    header.resize(std::max(header.size(), std::size_t{15} + EntryNameWidth), ' ');
    out.Line(header + LibraryCommandWord(c, command) + category);
    for (const std::string& comment : comments) {
        if (comment.empty())
            continue;
        std::string line = "$" + comment;
        line.resize(std::max(line.size(), CommentWidth + 1), ' ');
        out.Line(line);
    }
    WriteReference(out, c, reference, flags);
    return entry.text;
}

} // namespace

SHORT VYNLIBRARYWRITE(LPCSTR path, LONG command, LONG reference, LPCSTR entryName, LPCSTR category,
                      LPCSTR comment1, LPCSTR comment2, SHORT entered, SHORT userDefault, SHORT linked,
                      SHORT library, SHORT children, SHORT /*referenceFlag*/, void* ownOptionList,
                      void* parentOptionList)
{
    // The own option list is the library's to destroy, whatever happens.
    std::unique_ptr<CVYNOptionList> own(static_cast<CVYNOptionList*>(ownOptionList));
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        if (!path || !ValidCommand(command))
            return 0;
        CommandRecord named = CommandAt(command);
        LONG c = named.InstanceLimit() < 0 ? -named.InstanceLimit() : command;
        CommandRecord written = CommandAt(c);
        if (!written || !ReferenceAt(reference))
            return 0;
        std::string name = entryName ? entryName : "";
        std::string categoryText = category ? category : "";
        std::string comments[2] = {comment1 ? comment1 : "", comment2 ? comment2 : ""};
        // What could not be read back as one entry is refused.
        if (TrimmedText(name).empty() || name.size() > EntryNameWidth || !IsWritableText(name) ||
            !IsOneLine(categoryText) || !IsOneLine(comments[0]) || !IsOneLine(comments[1]))
            return 0;

        WritableStatuses flags;
        flags.entered = entered != 0;
        flags.userDefault = userDefault != 0;
        flags.linked = linked != 0;
        flags.library = library != 0;
        flags.optionLists = children != 0;

        CStdioFile file;
        CFileException error;
        if (!file.Open(path, CFile::modeReadWrite | CFile::typeText, &error))
            return static_cast<SHORT>(-error.m_cause);

        const LibraryFileState state = ReadLibraryFileState(file);
        const LONG lines = state.lines;
        file.SeekToEnd();
        // The model's numbers would be read as the library's units: refused
        // as a file of the wrong kind, which the caller tells from a save
        // that had nothing to write.
        if (state.metric != TheProcessor().metric) {
            file.Abort();
            win::DebugLine(win::FailureChannel, ModuleName, "VYNLIBRARYWRITE",
                           "the library file is in other units than the model");
            return static_cast<SHORT>(-CFileException::invalidFile);
        }

        bool something = (children != 0 && own) || HasWritableValue(c, reference, flags);
        if (!something) {
            file.Abort();
            return 0; // nothing written: there is no entry to catalogue
        }

        // The last line, counted already, gets the line end it lacks.
        const std::string text =
            LibraryEntryText(name, c, command, categoryText, comments, reference, flags, state.lastEnded);
        LONG headerLine = lines + 1;
        LONG entryLines = static_cast<LONG>(std::count(text.begin(), text.end(), '\n'));
        if (lines + entryLines > MaxLibraryLine) {
            file.Abort();
            win::DebugLine(win::FailureChannel, ModuleName, "VYNLIBRARYWRITE",
                           "the library file has no room for the entry's lines");
            return 0;
        }
        // A write that fails leaves the file as it was and answers its cause,
        // as an open that fails does.
        try {
            file.Write(text.data(), static_cast<UINT>(text.size()));
            file.Close();
        } catch (CFileException* e) {
            int cause = e->m_cause > 0 ? e->m_cause : CFileException::generic;
            e->Delete();
            file.Abort();
            return static_cast<SHORT>(-cause);
        }
        // The parent gathers the name of an entry that was written.
        GatherEntryName(static_cast<CVYNOptionList*>(parentOptionList), written.SymbolType(), name);
        return static_cast<SHORT>(headerLine);
    });
}

SHORT VYNSTORELIBLINKDATA(LONG command, LONG reference, LPCSTR entryName, SHORT userLibrary,
                          SHORT includeType)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        if (!ValidCommand(command))
            return 0;
        LONG r = reference == -1 ? ActiveReference(command) : reference;
        LONG s = VYNCOMREFTOSYMBOLINDEX(command, r, 0, 0, 0, 0, 0);
        SymbolRecord symbol = SymbolAt(s);
        if (!symbol || r <= 0)
            return 0;
        Processor& p = TheProcessor();
        if (entryName) {
            std::string_view name(entryName);
            // A name the input file could not carry in quotes is refused.
            if (name.size() > EntryNameWidth || !IsWritableText(name) || !p.libraryLinkCounts)
                return 0;
            LONG used = LoadInt32(p.libraryLinkCounts + librarylink::CountsUsed);
            if (used >= LoadInt32(p.libraryLinkCounts + librarylink::CountsCapacity))
                return 0;
            LibraryLinkRecord record = LinkRecordAt(used + 1);
            if (!record)
                return 0;
            NoteModelChanged();
            NoteContentChanged();
            StoreInt32(p.libraryLinkCounts + librarylink::CountsUsed, used + 1);
            record.SetText(librarylink::EntryName, librarylink::EntryNameWidth, name);
            record.SetInt32(librarylink::UserLibrary, userLibrary != 0 ? 1 : 0);
            record.SetInt32(librarylink::Symbol, s);
            symbol.SetInt32(symbol::LibraryLink, used + 1);
            return 1;
        }
        NoteModelChanged();
        StoreContentWord(symbol.data() + symbol::LibraryLink, 0);
        CommandRecord record = CommandAt(command);
        LONG first = GETFIRSTVYNKEYWORD(command, r);
        std::byte* reserved = p.reservedValues;
        for (LONG k = first; k < first + record.KeywordCount(); ++k) {
            KeywordRecord keyword = KeywordAt(k);
            if (!keyword || (k == first && record.TypeIndicator() != 0 && includeType == 0))
                continue;
            LONG elements = IsListDataType(keyword.DataType()) ? 1 : std::max<LONG>(keyword.ValueLength(), 1);
            for (LONG e = 0; e < elements; ++e) {
                SHORT status = GETVYNDATATYPE(command, k, static_cast<SHORT>(e), r, 0);
                if ((status == StatusLibrary || status == StatusLibraryExpression) && reserved) {
                    float value = LoadFloat(reserved);
                    // A reserved value stored as no kind returns the element to its default.
                    VYNSETDATA(command, k, &value, r, 0, 0, 1, static_cast<SHORT>(e), 0, 0, 0, 0, 0, 0, 0, 0,
                               1, 1, 1);
                }
            }
        }
        return 1;
    });
}

SHORT VYNGETNUMORRESETUSERLIBLINKS(SHORT countFlag)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        if (!HasModel())
            return 0;
        SHORT count = 0;
        for (LONG s = 1; s <= SymbolCount(); ++s) {
            SymbolRecord symbol = SymbolAt(s);
            // A deleted component's symbol keeps its link number under the
            // retired type; the component it linked is gone.
            LONG link = symbol && symbol.Type() != symbol::RetiredType ? symbol.LibraryLink() : 0;
            LibraryLinkRecord record = link > 0 ? LinkRecordAt(link) : LibraryLinkRecord{};
            if (!record || record.UserLibrary() != 1)
                continue;
            if (countFlag != 0)
                ++count;
            else {
                NoteModelChanged();
                StoreContentWord(symbol.data() + symbol::LibraryLink, 0);
            }
        }
        return countFlag != 0 ? count : SHORT{0};
    });
}

LONG VYNGETLIBLINKINDEX(LONG command, LONG reference)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&]() -> LONG {
        if (!ValidCommand(command))
            return 0;
        LONG r = reference == -1 ? ActiveReference(command) : reference;
        SymbolRecord symbol = SymbolAt(VYNCOMREFTOSYMBOLINDEX(command, r, 0, 0, 0, 0, 0));
        return symbol ? symbol.LibraryLink() : 0;
    });
}
