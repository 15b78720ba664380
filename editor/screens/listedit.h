// One edit of a component's list, or of lists kept in step (a holiday's
// months and days, a schedule's weeks and their end dates): the elements
// moved and stored, and the defined count set, then all kept by one commit
// or all put back by one roll-back. The data library rolls back stored
// values only; the count is no value of an edit, so the edit keeps the
// counts it began with and puts them back itself.
#pragma once

#include "classlib.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CWnd;

class ListEdit {
public:
    // The lists of the command's component (-1: its active one); the first
    // list's count is the edit's count.
    ListEdit(int32_t command, std::initializer_list<int32_t> keywords, int32_t reference = -1);

    // The first list's defined count.
    int32_t Count() const;
    // Gives every list room for one more element: TRUE when each had it or
    // was moved to more space. Done before Begin: a move is no value.
    BOOL MakeRoom(int32_t growth) const;

    // Begins the edit: what was stored before it is no longer rolled back
    // with it, and the counts it finds are those a roll-back puts back.
    void Begin();
    // Moves every list's elements from `first` on by `shift` places within
    // the first `count` (-1: each list's defined count); FALSE when a move
    // failed. `final` 0 leaves what depends on the moved elements to a later
    // store or evaluation.
    BOOL Shift(int32_t first, int16_t shift, int32_t count = -1, int16_t final = 1);
    // Stores a number (as a float) or a symbol index into one list's
    // element; the data library's status, 0 when it refused the value.
    // `final` 0 leaves what depends on it to the store that completes it.
    SHORT Store(int32_t keyword, int32_t element, float number, int16_t final = 1);
    SHORT StoreSymbol(int32_t keyword, int32_t element, int32_t symbol, int16_t final = 1);
    // Sets the defined count of every list.
    void SetCount(int32_t count);

    // Keeps everything done since Begin: TRUE when kept. `status` is the
    // last store's: a refused store shows its errors. A refusal, or a commit
    // refused, rolls the edit back as RollBack does.
    BOOL Commit(CWnd* owner, SHORT status = 1);
    // Puts back every value stored since Begin and the counts.
    void RollBack();

private:
    SHORT StoreCell(int32_t keyword, int32_t element, const void* value, BOOL isFloat, int16_t final);

    int32_t m_command;
    std::vector<int32_t> m_keywords;
    int32_t m_reference;
    std::vector<int32_t> m_counts; // as Begin found them
    int32_t m_lastKeyword = 0;     // of the last store
    bool m_stored = false;         // a value was moved or stored
};
