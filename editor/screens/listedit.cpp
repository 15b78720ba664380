/*
 * Each edit method below calls the data library once per list, walking the keyword lists in order
 * so the lists stay in step. Begin records each list's defined count and clears the flags. Shift
 * and the stores set m_stored, which Commit checks before it commits anything. RollBack reinstalls
 * the stored values and writes the recorded counts back.
 */
#include "screens/listedit.h"

#include "base/waitcursor.h"
#include "screens/screenservices.h"

#include "tessaro/tessaro.h"

namespace {

// The value kind of a value in the keyword's own form: a float32 with the
// float flag, else a symbol index.
constexpr SHORT KindOwnForm = 5;

} // namespace

ListEdit::ListEdit(int32_t command, std::initializer_list<int32_t> keywords, int32_t reference)
    : m_command(command), m_keywords(keywords), m_reference(reference)
{
}

int32_t ListEdit::Count() const
{
    // A count argument of -1 reads the defined count, as Begin does; SetCount and RollBack pass a
    // real count, which sets it.
    return m_keywords.empty()
               ? 0
               : VYNARRAYORLISTMAXORNUMDEFINED(m_command, m_keywords.front(), m_reference, 0, 0, -1, 0);
}

BOOL ListEdit::MakeRoom(int32_t growth) const
{
    BOOL room = TRUE;
    // room turns FALSE for any list that neither had room nor could be moved to more space, but
    // the loop goes on, so every other list still gets its move.
    for (int32_t keyword : m_keywords)
        if (!VYNOKTOADDLISTELEMENT(m_command, keyword, m_reference, 0) &&
            !VYNRELOCATEOPTIONALLIST(m_command, keyword, m_reference, growth, 0, 0))
            room = FALSE;
    return room;
}

void ListEdit::Begin()
{
    TESSARORESETMODSTRUCT();
    m_counts.clear();
    for (int32_t keyword : m_keywords)
        m_counts.push_back(VYNARRAYORLISTMAXORNUMDEFINED(m_command, keyword, m_reference, 0, 0, -1, 0));
    m_lastKeyword = 0;
    m_stored = false;
}

BOOL ListEdit::Shift(int32_t first, int16_t shift, int32_t count, int16_t final)
{
    WaitCursor wait;
    for (int32_t keyword : m_keywords) {
        // A shift that moves no element stores nothing.
        int32_t n =
            count < 0 ? VYNARRAYORLISTMAXORNUMDEFINED(m_command, keyword, m_reference, 0, 0, -1, 0) : count;
        // Worked example with n = 5: a shift of -1 from first 4 moves one element. A shift of 2
        // from first 3 moves nothing within the count (3 < 3 fails), so m_stored is left
        // unchanged.
        if (shift < 0 ? first < n : first < n - shift)
            m_stored = true;
        // The first failed move returns at once, so lists earlier in m_keywords stay shifted.
        if (!SHIFTOPTIONALLIST(m_command, keyword, static_cast<SHORT>(first), shift,
                               static_cast<SHORT>(count), m_reference, final))
            return FALSE;
    }
    return TRUE;
}

SHORT ListEdit::StoreCell(int32_t keyword, int32_t element, const void* value, BOOL isFloat, int16_t final)
{
    WaitCursor wait;
    // Both flags are set before the call, so even a refused store makes Commit run and show that
    // store's errors through its status.
    m_stored = true;
    m_lastKeyword = keyword;
    return VYNSETDATA(m_command, keyword, const_cast<void*>(value), m_reference, 0, 0, EditTrackingIsOn(),
                      static_cast<SHORT>(element), 0, KindOwnForm, 0, 0, 0, 0, 0, 0, isFloat ? 1 : 0, 1,
                      final);
}

SHORT ListEdit::Store(int32_t keyword, int32_t element, float number, int16_t final)
{
    return StoreCell(keyword, element, &number, TRUE, final);
}

SHORT ListEdit::StoreSymbol(int32_t keyword, int32_t element, int32_t symbol, int16_t final)
{
    return StoreCell(keyword, element, &symbol, FALSE, final);
}

void ListEdit::SetCount(int32_t count)
{
    for (int32_t keyword : m_keywords)
        VYNARRAYORLISTMAXORNUMDEFINED(m_command, keyword, m_reference, 0, 0, count, 0);
}

BOOL ListEdit::Commit(CWnd* owner, SHORT status)
{
    // Without a value stored there is nothing to commit: a commit would
    // show the errors an earlier refused store left again.
    if (m_stored && !CommitControlStore(status, m_lastKeyword, owner, 0)) {
        RollBack();
        return FALSE;
    }
    return TRUE;
}

void ListEdit::RollBack()
{
    {
        WaitCursor wait;
        TESSAROINSTALLVALUES(0);
    }
    // Both bounds mean a RollBack with no Begin before it, when m_counts is empty, writes no
    // count.
    for (std::size_t i = 0; i < m_keywords.size() && i < m_counts.size(); ++i)
        VYNARRAYORLISTMAXORNUMDEFINED(m_command, m_keywords[i], m_reference, 0, 0, m_counts[i], 0);
}
