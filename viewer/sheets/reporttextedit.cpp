/*
 * An edit that maps typed characters and pastes as kept text (kepttext.h), limited to the report
 * file's quoted-text length.
 */
#include "sheets/reporttextedit.h"

#include "files/textrecordfile.h"
#include "kepttext.h"

BEGIN_MESSAGE_MAP(CReportTextEdit, CHelpEdit)
ON_WM_CHAR()
ON_MESSAGE(WM_PASTE, OnPaste)
END_MESSAGE_MAP()

void CReportTextEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The default handling inserts the mapped character, not the one typed.
    DefWindowProc(WM_CHAR, common::KeptTextTypedCharacter(nChar), MAKELPARAM(nRepCnt, nFlags));
}

LRESULT CReportTextEdit::OnPaste(WPARAM, LPARAM)
{
    common::PasteKeptText(*this);
    return 0;
}

void DDX_ReportText(CDataExchange* pDX, int id, CReportTextEdit& edit)
{
    DDX_Control(pDX, id, edit);
    edit.LimitText(lumira::CTextRecordFile::QuotedTextLimit);
}
