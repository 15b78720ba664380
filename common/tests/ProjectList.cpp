// The project list: its order by title or by either time, ties kept in the
// order the projects were found, and the elements it owns.
#include "projectlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Project {
    const char* title;
    int32_t created;
    int32_t modified;
};

void Fill(CProjectList& list, const std::vector<Project>& projects)
{
    int n = 0;
    for (const Project& p : projects) {
        auto* element = new CProjectListElement;
        element->m_strTitle = p.title;
        element->m_strPath = ("c:\\velora\\projects\\p" + std::to_string(n++) + "\\p.vlp").c_str();
        element->m_timeCreation = p.created;
        element->m_timeFile = p.modified;
        list.AddTail(element);
    }
}

// The paths' numbers in list order: "0 2 1".
std::string Order(const CProjectList& list)
{
    std::string order;
    for (int i = 0; i < list.GetCount(); ++i) {
        const CString& path = list.GetElement(i)->m_strPath;
        order += (order.empty() ? "" : " ") + std::string(1, path[path.GetLength() - 7]);
    }
    return order;
}

} // namespace

TEST(ProjectList, SortsByTitleOrNewestFirstKeepingTiesInScanOrder)
{
    const std::vector<Project> projects = {
        {"Office", 300, 10},
        {"annex", 100, 40},
        {"Office", 200, 40},
        {"Atrium", 400, 20},
    };
    struct Case {
        int16_t mode;
        const char* order;
    };
    const Case cases[] = {
        {CProjectList::byTitle, "1 3 0 2"},
        {CProjectList::byCreationTime, "3 0 2 1"},
        {CProjectList::byFileTime, "1 2 3 0"},
    };
    for (const Case& c : cases) {
        CProjectList list;
        Fill(list, projects);
        EXPECT_EQ(list.Sort(c.mode), 1) << c.mode;
        EXPECT_EQ(Order(list), c.order) << c.mode;
        EXPECT_EQ(list.m_nSortMode, c.mode);
        EXPECT_EQ(list.Sort(c.mode), 0) << "sorted already";
    }
}

// The worst order for the bubble sort: every pass up to the last has work.
TEST(ProjectList, AReversedListTakesEveryPassItNeeds)
{
    CProjectList list;
    Fill(list, {{"J", 0, 0},
                {"I", 0, 0},
                {"H", 0, 0},
                {"G", 0, 0},
                {"F", 0, 0},
                {"E", 0, 0},
                {"D", 0, 0},
                {"C", 0, 0},
                {"B", 0, 0},
                {"B", 0, 0}});
    EXPECT_EQ(list.Sort(CProjectList::byTitle), 1);
    EXPECT_EQ(Order(list), "8 9 7 6 5 4 3 2 1 0");
}

TEST(ProjectList, TitlesCompareWithCaseAfterTheirLetters)
{
    CProjectList list;
    Fill(list, {{"office", 0, 0}, {"Office", 0, 0}, {"Annex", 0, 0}});
    list.Sort(CProjectList::byTitle);
    EXPECT_STREQ(list.GetElement(0)->m_strTitle, "Annex");
    EXPECT_STREQ(list.GetElement(1)->m_strTitle, "office") << "lower before upper case";
    EXPECT_EQ(list.Sort(CProjectList::byFileTime), 0) << "equal times move nothing";
}

TEST(ProjectList, SortingFewerThanTwoMovesNothingAndRemoveAllDeletes)
{
    CProjectList list;
    EXPECT_EQ(list.Sort(CProjectList::byFileTime), 0);
    EXPECT_EQ(list.m_nSortMode, CProjectList::byFileTime);
    Fill(list, {{"One", 0, 0}});
    EXPECT_EQ(list.Sort(CProjectList::byTitle), 0);
    Fill(list, {{"Two", 0, 0}});
    list.RemoveAll(); // the sanitizer reports the elements if they leak
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetElement(0), nullptr);
    Fill(list, {{"Three", 0, 0}}); // deleted with the list
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObList)));
}
