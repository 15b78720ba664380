// The Hourly Data Filter column of the Data Series page, the Edit/View
// Filter button and the first series' axis labels.
#include "dataseriespage.h"

void CDataSeriesPage::FillFilterChoices(int16_t series)
{
    EmptyChoices(FilterColumn, series);
}

void CDataSeriesPage::FillAllFilterChoices()
{
    for (int16_t series = 0; series < Rows; ++series)
        FillFilterChoices(series);
}

int16_t CDataSeriesPage::FindFreeFilterIndex(const DataRequest& request, int16_t series)
{
    (void)request;
    (void)series;
    return -1;
}

void CDataSeriesPage::OnFilterChosen(int16_t series)
{
    (void)series;
}

void CDataSeriesPage::EditFilter(int16_t filter, int16_t series)
{
    (void)filter;
    (void)series;
}

void CDataSeriesPage::OnEditViewFilter() {}

void CDataSeriesPage::SetFirstSeriesAxisLabels() {}
