// A started viewer with a kit page of one viewport (the lower half of a
// letter page) selected, every kit call logged, and report objects given
// value blocks as a load leaves them.
#pragma once

#include "lumirahost.h"

#include "base/graphkitcalls.h"
#include "report/reportobjects.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

class KitDrawing : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        ASSERT_TRUE(Start());
        page = GraphKit::OpenPage(0.0, 0.0, 850.0 / 1100.0, 1.0, 1000.0, 128, 3, "");
        ASSERT_GE(page, 0);
        const double X = GraphKit::PageWidth(), Y = GraphKit::PageHeight();
        ASSERT_EQ(GraphKit::AddViewport(page, 0.0, 0.0, X, Y / 2, 1000.0), 1);
        ASSERT_EQ(GraphKit::SelectViewport(page, 1), 0);
        W = GraphKit::ViewportWidth();
        H = GraphKit::ViewportHeight();
        GraphKit::SetCallLog(&log);
    }
    void TearDown() override
    {
        GraphKit::SetCallLog(nullptr);
        GraphKit::ClosePage(page);
        LumiraHost::TearDown();
    }

    std::vector<KitCall> Calls(WORD entry) const
    {
        std::vector<KitCall> found;
        std::copy_if(log.begin(), log.end(), std::back_inserter(found),
                     [&](const KitCall& call) { return call.entry == entry; });
        return found;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const KitCall& call : Calls(graphkit::entry::Text))
            texts.push_back(call.texts.at(0));
        return texts;
    }

    // The object's rows 0.. get the series, each of the same number of
    // points, in the block's order (series by series).
    static void Load(CLumiraObject& object, const std::vector<std::vector<double>>& series)
    {
        DataRequest& request = object.m_request;
        const int points = series.empty() ? 0 : static_cast<int>(series[0].size());
        for (size_t row = 0; row < series.size(); ++row)
            request.series[row].slot = 0;
        request.seriesRowsInUse = request.assignedSeries = static_cast<int16_t>(series.size());
        request.pointsPerSeries = static_cast<int16_t>(points);
        request.status = 1;
        delete[] request.values;
        request.values = new double[series.size() * static_cast<size_t>(points)];
        for (size_t k = 0; k < series.size(); ++k)
            for (int i = 0; i < points; ++i)
                hourlux::SeriesValue(request, static_cast<int>(k), i) = series[k][static_cast<size_t>(i)];
    }
    static std::vector<double> Ramp(int count, double from, double to)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i)
            values.push_back(count > 1 ? from + (to - from) * i / (count - 1) : from);
        return values;
    }

    int16_t page = -1;
    double W = 0, H = 0;
    std::vector<KitCall> log;
};
