// The processor's shared records: the block through which QENVYN, TESSARO
// and EXPRIVA pass every input and output, and the tables it points to.
//
// Every record is a byte image read and written by offset, little-endian.
// A far pointer stored in a record is a 32-bit handle into QENVYN's arena
// (0 is null); ResolveFarPointer turns it into an address. The arena is
// allocated once and never moves, so resolved addresses stay valid until the
// processor releases its model.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qenvyn {

static_assert(std::endian::native == std::endian::little, "the records are stored little-endian");

using FarPointer = std::uint32_t;

// Cells and record fields hold an int32 or a float32.
inline std::int32_t LoadInt32(const std::byte* at)
{
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
inline void StoreInt32(std::byte* at, std::int32_t value)
{
    std::memcpy(at, &value, sizeof value);
}
inline float LoadFloat(const std::byte* at)
{
    return std::bit_cast<float>(LoadInt32(at));
}
inline void StoreFloat(std::byte* at, float value)
{
    StoreInt32(at, std::bit_cast<std::int32_t>(value));
}

// A fixed-width text field: blank-padded, not terminated.
inline std::string_view LoadText(const std::byte* at, std::size_t width)
{
    return {reinterpret_cast<const char*>(at), width};
}
inline void StoreText(std::byte* at, std::size_t width, std::string_view text)
{
    std::size_t n = std::min(width, text.size());
    if (n > 0)
        std::memcpy(at, text.data(), n);
    std::memset(at + n, ' ', width - n);
}
// The text of a field without its trailing blanks.
inline std::string_view TrimmedText(std::string_view field)
{
    std::size_t end = field.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1);
}

// Whether two texts are the same, compared in place eight characters at a
// time: the reader compares a name or a keyword with the one it found last
// thousands of times a file, where a call of memcmp costs more than the
// comparison.
inline bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    const std::size_t n = a.size();
    auto same = [x, y](std::size_t at, auto word) {
        decltype(word) u = 0, v = 0;
        std::memcpy(&u, x + at, sizeof u);
        std::memcpy(&v, y + at, sizeof v);
        return u == v;
    };
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8)
            if (!same(at, std::uint64_t{}))
                return false;
        return same(n - 8, std::uint64_t{}); // the last eight, over some compared already
    }
    if (n >= 4)
        return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
    for (std::size_t at = 0; at < n; ++at)
        if (x[at] != y[at])
            return false;
    return true;
}

// A name or text the input file can hold between quotes or as a word: no
// quote and no control character (a line break could not be read back).
inline bool IsWritableText(std::string_view text)
{
    auto refused = [](char ch) { return ch == '"' || static_cast<unsigned char>(ch) < 0x20; };
    // Eight characters at a time, as every U-name read is checked: a byte
    // below 0x20 leaves its high bit set in (word - 0x20 in every byte) and
    // clear in the word; a quote is a zero byte of (word ^ quotes).
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Highs = 0x8080808080808080ull;
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        const std::uint64_t quotes = word ^ (Ones * '"');
        if ((((word - Ones * 0x20) & ~word) | ((quotes - Ones) & ~quotes)) & Highs)
            return false;
    }
    return std::none_of(at, at + left, refused);
}

// QENVYN's arena as another module sees it: its base and size, taken once
// after function 1.
struct ArenaView {
    std::byte* base = nullptr;
    std::uint32_t size = 0;
};

// The address of `bytes` bytes at `handle`, null for the null handle or when
// they do not lie inside the arena.
inline std::byte* ResolveFarPointer(const ArenaView& arena, FarPointer handle, std::uint32_t bytes = 0)
{
    if (handle == 0 || !arena.base || handle > arena.size || arena.size - handle < bytes)
        return nullptr;
    return arena.base + handle;
}

// A view of one record of `Size` bytes.
template <std::size_t Size> class RecordView {
public:
    static constexpr std::size_t size = Size;

    RecordView() = default;
    explicit RecordView(std::byte* at) : m_at(at) {}

    explicit operator bool() const { return m_at != nullptr; }
    std::byte* data() const { return m_at; }

    std::int32_t Int32(std::size_t offset) const { return LoadInt32(m_at + offset); }
    void SetInt32(std::size_t offset, std::int32_t value) const { StoreInt32(m_at + offset, value); }
    float Float(std::size_t offset) const { return LoadFloat(m_at + offset); }
    void SetFloat(std::size_t offset, float value) const { StoreFloat(m_at + offset, value); }
    std::string_view Text(std::size_t offset, std::size_t width) const
    {
        return LoadText(m_at + offset, width);
    }
    void SetText(std::size_t offset, std::size_t width, std::string_view text) const
    {
        StoreText(m_at + offset, width, text);
    }

private:
    std::byte* m_at = nullptr;
};

// ---------------------------------------------------------------------------
// ProcessorBlock
// ---------------------------------------------------------------------------
namespace block {
constexpr std::size_t ReadFlag = 0;
constexpr std::size_t SecondNameWords = 4; // engine directory
constexpr std::size_t FirstNameWords = 8;  // input-file directory
constexpr std::size_t ThirdNameWords = 12; // input file name
constexpr std::size_t SecondName = 16;     // blank-padded in front
constexpr std::size_t FirstName = 144;     // blank-padded in front
constexpr std::size_t ThirdName = 272;     // blank-padded behind
constexpr std::size_t NameWidth = 128;
constexpr std::size_t CommandCount = 400;
// +404, +408, +420 and +424 carry nothing: the block is a documented record,
// and what the modules need of each other beyond it goes through the
// internal entries of qenvyn/qenvyn.h.
constexpr std::size_t CommandTable = 412;
constexpr std::size_t Counts = 416;
constexpr std::size_t WorkArray = 428;
constexpr std::size_t UnitFlags = 432;
constexpr std::size_t ReservedValues = 436;
constexpr std::size_t SubCommand = 440;
constexpr std::size_t SubArgument = 444;
constexpr std::size_t SubCommandIndex = 448;
constexpr std::size_t SubReference = 452;
constexpr std::size_t SubName = 456;
constexpr std::size_t SubNameWidth = 32;
constexpr std::size_t LibraryNameWords = 488;
constexpr std::size_t LibraryName = 492;
constexpr std::size_t LibraryTable = 620;
constexpr std::size_t ParameterTable = 624;
constexpr std::size_t ListSpace = 628;
constexpr std::size_t HourlySubjectCount = 632;
constexpr std::size_t HourlySubjects = 636;
constexpr std::size_t LibraryLinks = 640;
constexpr std::size_t LibraryLinkCounts = 644;
constexpr std::size_t Size = 648;

// Every documented offset, as the block's users read and write it.
static_assert(ReadFlag == 0 && SecondNameWords == 4 && FirstNameWords == 8 && ThirdNameWords == 12);
static_assert(SecondName == 16 && FirstName == 144 && ThirdName == 272 && NameWidth == 128);
static_assert(CommandCount == 400 && CommandTable == 412 && Counts == 416 && WorkArray == 428);
static_assert(UnitFlags == 432 && ReservedValues == 436);
static_assert(SubCommand == 440 && SubArgument == 444 && SubCommandIndex == 448 && SubReference == 452);
static_assert(SubName == 456 && SubNameWidth == 32 && LibraryNameWords == 488 && LibraryName == 492);
static_assert(LibraryTable == 620 && ParameterTable == 624 && ListSpace == 628);
static_assert(HourlySubjectCount == 632 && HourlySubjects == 636);
static_assert(LibraryLinks == 640 && LibraryLinkCounts == 644 && Size == 648);
static_assert(SecondName + NameWidth == FirstName && FirstName + NameWidth == ThirdName);
static_assert(ThirdName + NameWidth == CommandCount, "the third name ends where the command count begins");
static_assert(SubName + SubNameWidth == LibraryNameWords);
static_assert(LibraryName + NameWidth == LibraryTable, "the library name ends at the library-table pointer");
static_assert(LibraryLinkCounts + 4 == Size);
} // namespace block

// The longest text a name field holds: 128 bytes with the terminating NUL,
// in whole 4-character words.
constexpr std::size_t MaxProcessorStringLength = 124;

using ProcessorBlock = RecordView<block::Size>;

// Function numbers of Win386LibEntry and the sub-command codes of function 8.
enum ProcessorFunction : std::int16_t {
    FnInitialize = 1,
    FnImportInputFile = 2,
    FnStartEmptyModel = 3,
    FnResetModel = 4,
    FnReadInputFile = 5,
    FnWriteStandardFile = 6,
    FnSubCommand = 8,
    FnRelease = 9,
};
enum ProcessorSubCommand : std::int32_t {
    SubRecalcGeometry = 1,
    SubFillDefaults = 2,
    SubLoadLibraryEntry = 4,
    SubCreateComponent = 5,
};

// ---------------------------------------------------------------------------
// CommandRecord (command c at byte (c-1)*96 of the command table)
// ---------------------------------------------------------------------------
namespace command {
constexpr std::size_t Name = 0;
constexpr std::size_t NameWidth = 16;
constexpr std::size_t ShortName = 16;
constexpr std::size_t ShortNameWidth = 8;
constexpr std::size_t FirstKeyword = 32; // 1-based, in 64-byte records of the work array
constexpr std::size_t KeywordCount = 36; // of one keyword set
constexpr std::size_t SymbolType = 40;
constexpr std::size_t InstanceLimit = 44; // negative: minus the governing command
constexpr std::size_t InstanceCount = 48;
constexpr std::size_t FirstReference = 52; // unnamed commands: storage base of the instance
constexpr std::size_t DefaultStorage = 56; // first cell of the default storage, plus 1
constexpr std::size_t BlockLength = 60;
constexpr std::size_t FirstValueOffset = 64; // cells 0..4 of a block are geometry slots
constexpr std::size_t LinkCode = 72;
constexpr std::size_t ParentLinkCode = 76;
constexpr std::size_t DefaultBlockLength = 88; // equals BlockLength
constexpr std::size_t TypeIndicator = 92;
constexpr std::size_t Size = 96;
static_assert(Name + NameWidth == ShortName && ShortName + ShortNameWidth <= FirstKeyword);
static_assert(TypeIndicator + 4 == Size);
} // namespace command

class CommandRecord : public RecordView<command::Size> {
public:
    using RecordView::RecordView;
    std::string_view Name() const { return Text(command::Name, command::NameWidth); }
    std::string_view ShortName() const { return Text(command::ShortName, command::ShortNameWidth); }
    std::int32_t FirstKeyword() const { return Int32(command::FirstKeyword); }
    std::int32_t KeywordCount() const { return Int32(command::KeywordCount); }
    std::int32_t SymbolType() const { return Int32(command::SymbolType); }
    std::int32_t InstanceLimit() const { return Int32(command::InstanceLimit); }
    std::int32_t InstanceCount() const { return Int32(command::InstanceCount); }
    std::int32_t FirstReference() const { return Int32(command::FirstReference); }
    std::int32_t DefaultStorage() const { return Int32(command::DefaultStorage); }
    std::int32_t BlockLength() const { return Int32(command::BlockLength); }
    std::int32_t FirstValueOffset() const { return Int32(command::FirstValueOffset); }
    std::int32_t LinkCode() const { return Int32(command::LinkCode); }
    std::int32_t ParentLinkCode() const { return Int32(command::ParentLinkCode); }
    std::int32_t DefaultBlockLength() const { return Int32(command::DefaultBlockLength); }
    std::int32_t TypeIndicator() const { return Int32(command::TypeIndicator); }
    // The number of keyword sets: |TYPE indicator| when below -1, else 1.
    std::int32_t KeywordSets() const { return TypeIndicator() < -1 ? -TypeIndicator() : 1; }
};

// ---------------------------------------------------------------------------
// Records of the work array
// ---------------------------------------------------------------------------
namespace reference {
constexpr std::size_t Symbol = 0;
constexpr std::size_t StorageBase = 4;
constexpr std::size_t Linkage = 8;
constexpr std::size_t Parent = 12;
constexpr std::size_t Flags = 16;
constexpr std::size_t Size = 20;
static_assert(Flags + 4 == Size);
// References at or below this are positions in an expression text.
constexpr std::int32_t LowestReference = 1001;
// The low 7 bits of the flags word.
constexpr std::int32_t ErrorFlagModulus = 128;
constexpr std::int32_t NewComponentFlag = 2; // created, not yet in the tree
} // namespace reference

class ReferenceRecord : public RecordView<reference::Size> {
public:
    using RecordView::RecordView;
    std::int32_t Symbol() const { return Int32(reference::Symbol); }
    std::int32_t StorageBase() const { return Int32(reference::StorageBase); }
    std::int32_t Linkage() const { return Int32(reference::Linkage); }
    std::int32_t Parent() const { return Int32(reference::Parent); }
    std::int32_t Flags() const { return Int32(reference::Flags); }
};

namespace symbol {
constexpr std::size_t Name = 0;
constexpr std::size_t NameWidth = 32;
constexpr std::size_t Type = 32;
constexpr std::size_t Retired1 = 36; // -1 once retired
constexpr std::size_t Retired2 = 40;
constexpr std::size_t Value = 44;
constexpr std::size_t PredefinedMark = 48; // negated once used
constexpr std::size_t LibraryLink = 56;
constexpr std::size_t Size = 64;
static_assert(Name + NameWidth == Type && LibraryLink + 4 < Size);
constexpr std::int32_t RetiredType = 1000000;
constexpr std::int32_t NoKeywordSet = -999; // a TYPE value that selects no set
} // namespace symbol

class SymbolRecord : public RecordView<symbol::Size> {
public:
    using RecordView::RecordView;
    std::string_view Name() const { return Text(symbol::Name, symbol::NameWidth); }
    std::int32_t Type() const { return Int32(symbol::Type); }
    std::int32_t Value() const { return Int32(symbol::Value); }
    std::int32_t PredefinedMark() const { return Int32(symbol::PredefinedMark); }
    std::int32_t LibraryLink() const { return Int32(symbol::LibraryLink); }
};

namespace keyword {
constexpr std::size_t Units = 24;
constexpr std::size_t DataType = 28;
constexpr std::size_t ValueLength = 32;   // cells
constexpr std::size_t Minimum = 36;       // float; symbol type; text element cells
constexpr std::size_t Maximum = 40;       // float; library code
constexpr std::size_t ValuePosition = 44; // 1-based cell within a block
constexpr std::size_t Subtypes = 56;      // up to three codes in base 1024
constexpr std::size_t Size = 64;
static_assert(Subtypes + 4 < Size);
constexpr std::int32_t LibraryCode = 4;
} // namespace keyword

class KeywordRecord : public RecordView<keyword::Size> {
public:
    using RecordView::RecordView;
    std::int32_t Units() const { return Int32(keyword::Units); }
    std::int32_t DataType() const { return Int32(keyword::DataType); }
    std::int32_t ValueLength() const { return Int32(keyword::ValueLength); }
    float Minimum() const { return Float(keyword::Minimum); }
    float Maximum() const { return Float(keyword::Maximum); }
    std::int32_t SymbolType() const { return Int32(keyword::Minimum); }
    std::int32_t TextElementCells() const { return Int32(keyword::Minimum); }
    std::int32_t LibraryCode() const { return Int32(keyword::Maximum); }
    std::int32_t ValuePosition() const { return Int32(keyword::ValuePosition); }
    std::int32_t Subtypes() const { return Int32(keyword::Subtypes); }
};

// Data-type groups of keywords.
constexpr bool IsNumberDataType(std::int32_t t)
{
    return t == 1 || t == 5 || t == 6 || t == 7 || t == 11 || t == 15 || t == 16;
}
constexpr bool IsTextDataType(std::int32_t t)
{
    return t == 4 || t == 14;
}
constexpr bool IsSymbolDataType(std::int32_t t)
{
    return t == 2 || t == 3 || t == 8 || t == 10 || t == 12 || t == 13 || t == 18;
}
constexpr bool IsComponentSymbolDataType(std::int32_t t)
{
    return t == 2 || t == 3 || t == 10 || t == 12 || t == 13;
}
constexpr bool IsListDataType(std::int32_t t)
{
    return t >= 11 && t <= 19;
}
constexpr std::int32_t OptionListDataType = 20;

// ---------------------------------------------------------------------------
// Small tables
// ---------------------------------------------------------------------------
namespace counts {
constexpr std::size_t Symbols = 0;           // valid symbols 1..[0]
constexpr std::size_t SecondSymbolBound = 4; // equals [0]
constexpr std::size_t PredefinedSymbols = 8; // symbols above are user symbols
constexpr std::size_t Size = 12;
} // namespace counts

// The processor's marker values, in ReservedValueTable order.
constexpr float ValueRequired = -99999.0f;
constexpr float ValueUnused = -88888.0f;
constexpr float ValueNoDefault = -77777.0f;
constexpr float ValueSimDefaulted = -66666.0f;
constexpr float ReservedValues[4] = {ValueRequired, ValueUnused, ValueNoDefault, ValueSimDefaulted};
constexpr std::size_t ReservedValueTableSize = 16;
constexpr std::size_t UnitFlagsSize = 8;

namespace listspace {
constexpr std::size_t NextFree = 0; // the next cell handed out
constexpr std::size_t Capacity = 4; // the cell index the list space ends before
constexpr std::size_t Size = 8;
} // namespace listspace

namespace parameter {
constexpr std::size_t TableCount = 0;
constexpr std::size_t TableCapacity = 4; // records the table has room for
constexpr std::size_t FirstRecord = 8;
constexpr std::size_t Name = 0;
constexpr std::size_t NameWidth = 32;
constexpr std::size_t ValueType = 32; // 1 number, otherwise text
constexpr std::size_t Value = 36;     // a float, or 32 characters
constexpr std::size_t ValueWidth = 32;
constexpr std::size_t Size = 68;
static_assert(Value + ValueWidth == Size);
constexpr std::int32_t Command = 28; // PARAMETER: its instance count is the parameter count
} // namespace parameter

class ParameterRecord : public RecordView<parameter::Size> {
public:
    using RecordView::RecordView;
    std::string_view Name() const { return Text(parameter::Name, parameter::NameWidth); }
    std::int32_t ValueType() const { return Int32(parameter::ValueType); }
};

namespace librarylink {
constexpr std::size_t EntryName = 0;
constexpr std::size_t EntryNameWidth = 32;
constexpr std::size_t UserLibrary = 32;
constexpr std::size_t Symbol = 36;
constexpr std::size_t Size = 40;
constexpr std::size_t CountsUsed = 0;
constexpr std::size_t CountsCapacity = 4;
constexpr std::size_t CountsSize = 8;
} // namespace librarylink

class LibraryLinkRecord : public RecordView<librarylink::Size> {
public:
    using RecordView::RecordView;
    std::string_view EntryName() const { return Text(librarylink::EntryName, librarylink::EntryNameWidth); }
    std::int32_t UserLibrary() const { return Int32(librarylink::UserLibrary); }
    std::int32_t Symbol() const { return Int32(librarylink::Symbol); }
};

// The processor's library table: a count, 3000 rows of 40 bytes and a
// trailing word; the editor also writes the word at +240016.
namespace librarytable {
constexpr std::size_t Rows = 3000;
constexpr std::size_t RowSize = 40;
constexpr std::size_t HighestWrite = 240016;
constexpr std::size_t Size = 240024;
static_assert(Size >= 4 + Rows * RowSize + 4 && Size >= HighestWrite + 4);
} // namespace librarytable

// A row of the hourly-report subject table.
namespace hourlysubject {
constexpr std::size_t SymbolType = 0;
constexpr std::size_t SeriesCount = 4;
constexpr std::size_t Size = 8;
} // namespace hourlysubject

// A record of the geometry error list, in the layout of the evaluator's
// error list: the component's reference and a message naming it (keyword
// and element 0).
namespace geometryerror {
constexpr std::size_t Keyword = 0;
constexpr std::size_t Element = 4;
constexpr std::size_t Reference = 8;
constexpr std::size_t Message = 12;
constexpr std::size_t MessageWidth = 128; // NUL-terminated
constexpr std::size_t Size = 140;
static_assert(Message + MessageWidth == Size);
} // namespace geometryerror

// ---------------------------------------------------------------------------
// Cells of a component and of a command's defaults
// ---------------------------------------------------------------------------
// The first value offset within a block: cells 0 to 4 hold geometry slots.
constexpr std::int32_t GeometrySlots = 5;
// A component's storage: status words, stated values, values in effect.
constexpr std::int32_t ComponentBlocks = 3;
// A keyword set's defaults: command default status and values, user default
// status and values.
constexpr std::int32_t DefaultBlocks = 4;
// Status of a value: the block-0 cell modulo 32; 1..10 mean a value is there.
constexpr std::int32_t StatusModulus = 32;
enum ValueStatus : std::int32_t {
    StatusNone = 0,
    StatusCommandDefault = 1,
    StatusCommandDefaultExpression = 2,
    StatusLibrary = 3,
    StatusLibraryExpression = 4,
    StatusEntered = 5,
    StatusEnteredExpression = 6,
    StatusUserDefault = 7,
    StatusUserDefaultExpression = 8,
    StatusLinked = 9,
    StatusLinkedExpression = 10,
};

// Cell of the value of a keyword at `position` (1-based) in block `block` of
// the storage that starts at `storageBase`.
constexpr std::int32_t ComponentCell(std::int32_t storageBase, std::int32_t firstValueOffset,
                                     std::int32_t position, std::int32_t block, std::int32_t blockLength)
{
    return storageBase + firstValueOffset + position - 1 + block * blockLength;
}

} // namespace qenvyn
