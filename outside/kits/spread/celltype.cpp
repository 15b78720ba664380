/*
 * Packs a CellType into a fixed-size byte record and reads it back. Every text a record needs goes
 * into one table shared by the whole process, which is guarded by a mutex, and the record stores
 * only that text's number. WriteCellType adds the text to the table and ReadCellType looks it up.
 * Choice items travel through the table as a single tab-joined text, built by JoinItems and taken
 * apart by SplitItems. Numbers are never removed from the table, so a record read at any later
 * time still finds its text.
 */
#include "celltype.h"

#include <cstring>
#include <map>
#include <mutex>

namespace spread {

namespace {

// Texts that records name by number: items (tab-joined) or a caption.
struct KeptTexts {
    // Guards both containers: Keep and Find may run on different threads.
    std::mutex mutex;
    // Indexed by number: a text's number is its position here.
    std::vector<std::string> texts;
    // Maps each text back to its number, so equal texts share one entry.
    std::map<std::string, std::int32_t> numbers;

    // Answers the number of text, adding it only when it is new. For example, keeping "A", then
    // "B", then "A" again answers 0, 1, 0, and the table holds two texts.
    std::int32_t Keep(const std::string& text)
    {
        std::lock_guard lock(mutex);
        // The proposed number is the next free position. It is used only when try_emplace adds the
        // key; for a known text, the iterator points at the number stored earlier.
        auto [it, added] = numbers.try_emplace(text, static_cast<std::int32_t>(texts.size()));
        if (added)
            texts.push_back(text);
        return it->second;
    }
    std::optional<std::string> Find(std::int32_t number)
    {
        std::lock_guard lock(mutex);
        // Any number outside the table answers nothing, including the -1 that records without text
        // carry.
        if (number < 0 || static_cast<std::size_t>(number) >= texts.size())
            return std::nullopt;
        return texts[static_cast<std::size_t>(number)];
    }
};

KeptTexts& Kept()
{
    static auto* kept = new KeptTexts; // records may be read while the module ends
    return *kept;
}

// Copies byte by byte because the record's offsets (1, 5, 9, ...) leave its fields unaligned.
template <typename T> void Put(BYTE* bytes, std::size_t offset, T value)
{
    std::memcpy(bytes + offset, &value, sizeof value);
}

template <typename T> T Get(const BYTE* bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// Joins items with tabs and no trailing tab: {"a", "b"} gives "a\tb", and an empty list gives "".
std::string JoinItems(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? "\t" : "") + items[i];
    return text;
}

} // namespace

// Splits on each tab, keeping empty items: "a\t\tb" gives {"a", "", "b"} and "a\t" gives {"a",
// ""}. An empty text gives no items at all.
std::vector<std::string> SplitItems(std::string_view text)
{
    std::vector<std::string> items;
    if (text.empty())
        return items;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = text.find('\t', start);
        // When no tab is left, npos is passed as the count, so the substring runs to the end.
        items.emplace_back(text.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    return items;
}

void WriteCellType(BYTE* bytes, const CellType& type)
{
    // Zeroing first leaves the unused tail of the record zero.
    std::memset(bytes, 0, record::Size);
    Put(bytes, record::KindOffset, static_cast<BYTE>(type.kind));
    Put(bytes, record::StyleOffset, type.style);
    // maxLength and decimals are narrowed to int16 to fit their two-byte fields.
    Put(bytes, record::MaxLengthOffset, static_cast<std::int16_t>(type.maxLength));
    Put(bytes, record::DecimalsOffset, static_cast<std::int16_t>(type.decimals));
    Put(bytes, record::MinimumOffset, type.minimum);
    Put(bytes, record::MaximumOffset, type.maximum);
    // Only Choice and Button records name a text; every other kind stores -1.
    std::int32_t text = -1;
    if (type.kind == CellKind::Choice)
        text = Kept().Keep(JoinItems(type.items));
    else if (type.kind == CellKind::Button)
        text = Kept().Keep(type.caption);
    Put(bytes, record::TextOffset, text);
}

std::optional<CellType> ReadCellType(const BYTE* bytes)
{
    auto kind = Get<BYTE>(bytes, record::KindOffset);
    // Kind 0, which marks a record that was never filled, is refused here, and so is any value
    // above Button.
    if (kind < static_cast<BYTE>(CellKind::Edit) || kind > static_cast<BYTE>(CellKind::Button))
        return std::nullopt;
    CellType type;
    type.kind = static_cast<CellKind>(kind);
    type.style = Get<LONG>(bytes, record::StyleOffset);
    type.maxLength = Get<std::int16_t>(bytes, record::MaxLengthOffset);
    type.decimals = Get<std::int16_t>(bytes, record::DecimalsOffset);
    type.minimum = Get<double>(bytes, record::MinimumOffset);
    type.maximum = Get<double>(bytes, record::MaximumOffset);
    auto text = Get<std::int32_t>(bytes, record::TextOffset);
    // For other kinds the stored text number is read but ignored.
    if (type.kind == CellKind::Choice || type.kind == CellKind::Button) {
        std::optional<std::string> kept = Kept().Find(text);
        // A number the table does not hold makes the whole record unreadable, not just its text.
        if (!kept)
            return std::nullopt;
        if (type.kind == CellKind::Choice)
            type.items = SplitItems(*kept);
        else
            type.caption = *kept;
    }
    return type;
}

} // namespace spread
