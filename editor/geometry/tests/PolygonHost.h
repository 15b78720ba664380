// The polygon diagram on the plan fixture: a stand-in for the polygon
// dialog that owns it (its mode, and what the diagram told it), the
// diagram's settings back to their start values, and the model's polygons
// read back as records.
#pragma once

#include "PlanModel.h"

#include "base/messages.h"
#include "geometry/polydiag.h"
#include "geometry/polyrecord.h"
#include "geometry/polyvertexedit.h"
#include "plan/geometrysettings.h"
#include "plan/geometrystate.h"

#include <algorithm>
#include <memory>

class DiagramOwner : public CWnd, public PolyDiagramOwner {
public:
    int16_t mode = PolyModeAddDeleteVertex;
    int16_t precision = -1;
    int viewChanges = 0;
    int readouts = 0;
    int currentShown = 0;
    int entriesCleared = 0;
    int recounts = 0;
    int rangesDrawn = 0;
    int gridReloads = 0;

    int16_t PolygonEditMode() const override { return mode; }
    void SetCoordinatePrecision(int16_t decimals) override { precision = decimals; }
    void OnDiagramViewChanged() override { ++viewChanges; }
    void ShowMouseReadouts(CKAPPolyDiag*) override { ++readouts; }
    void ShowCurrentVertex() override { ++currentShown; }
    void ClearVertexEntry(int16_t, int16_t) override { ++entriesCleared; }
    void CountPolygonVertices() override { ++recounts; }
    void DrawSplitRanges() override { ++rangesDrawn; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_RELOADGRIDS && wParam == 1)
            ++gridReloads;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A view of the test's document, so that the document is the current one.
class PlainView : public CView {
public:
    void OnDraw(CDC*) override {}
};

class PolygonHost : public PlanModel {
protected:
    void SetUp() override
    {
        PlanModel::SetUp();
        if (HasFatalFailure())
            return;
        const GeometryState fresh;
        std::copy(std::begin(fresh.FloatSettings), std::end(fresh.FloatSettings),
                  std::begin(TheGeometryState.FloatSettings));
        std::copy(std::begin(fresh.ShortSettings), std::end(fresh.ShortSettings),
                  std::begin(TheGeometryState.ShortSettings));
        doc.AddView(&view);
        ASSERT_EQ(GetViewDoc(&view), &doc);
        owner = std::make_unique<DiagramOwner>();
        ASSERT_TRUE(
            owner->CreateEx(0, nullptr, "polygon", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, HWND{}, HMENU{}));
    }
    void TearDown() override
    {
        if (owner && owner->m_hWnd)
            owner->DestroyWindow();
        owner.reset();
        doc.RemoveView(&view);
        PlanModel::TearDown();
    }

    // A diagram of that size at the owner's top left, deleting itself.
    CKAPPolyDiag* MakeDiagram(int width, int height, int32_t background = 0, int16_t children = 0,
                              int16_t notify = 0)
    {
        auto* diagram = new CKAPPolyDiag;
        EXPECT_TRUE(diagram->Create(owner.get(), CRect(0, 0, width, height), PolygonDiagramId, background,
                                    children, 1, notify));
        program.PumpUntilIdle();
        return diagram;
    }

    static LONG Activate(const char* polygon)
    {
        LONG reference = Ref("POLYGON", polygon);
        EXPECT_EQ(SETACTIVEVYNREFERENCE(reference, 0, 1), 1);
        return reference;
    }
    static CPolyRecord Stored(LONG polygon)
    {
        CPolyRecord record;
        LoadPolygon(record, 0, polygon);
        return record;
    }
    static void SetFloat(int16_t id, float value) { *GeometryFloatSetting(id) = value; }
    static void SetShortSetting(int16_t id, int16_t value) { *GeometryShortSetting(id) = value; }

    PlainView view;
    std::unique_ptr<DiagramOwner> owner;
};

// The vertices of a record as (x, y) pairs, for comparing outlines.
inline std::vector<std::pair<float, float>> Outline(const CPolyRecord& record)
{
    std::vector<std::pair<float, float>> points;
    for (int16_t i = 0; i < record.m_nVertexCount; ++i)
        points.emplace_back(record.m_vertices[i].x, record.m_vertices[i].y);
    return points;
}
