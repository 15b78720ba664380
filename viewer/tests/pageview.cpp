/*
 * Registers CTestPageView for runtime creation and routes WM_RELOADLISTS to its counter.
 */
#include "pageview.h"

IMPLEMENT_DYNCREATE(CTestPageView, COurFormView)

BEGIN_MESSAGE_MAP(CTestPageView, COurFormView)
ON_MESSAGE(WM_RELOADLISTS, OnReloadLists)
END_MESSAGE_MAP()
