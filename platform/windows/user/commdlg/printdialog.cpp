// Print and Print Setup. The system has one printer, "PDF file", whose
// output is a file name; Print Setup chooses its paper, orientation and
// output, Print the pages and copies. The caller keeps the choice in two
// global blocks, a DEVMODE and a DEVNAMES, made here when it has none.
#include "commdlg/commondialog.h"

#include "win/gdi.h"
#include "win/memory.h"
#include "win/print.h"
#include "win/profile.h"
#include "win/text.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace user::commdlg {

namespace {

// What the caller's blocks hold, read into values and written back.
struct PrinterChoice {
    DEVMODE mode{};
    std::string output;
};

DEVMODE DefaultMode()
{
    DEVMODE mode{};
    lstrcpyn(mode.dmDeviceName, PdfPrinterName, CCHDEVICENAME);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmSize = sizeof(DEVMODE);
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmPaperSize = DMPAPER_LETTER;
    mode.dmCopies = 1;
    return mode;
}

// The default printer's output, as WIN.INI's device line names it (the
// lines are installed first when WIN.INI has none).
std::string DefaultOutput()
{
    PrinterName printer;
    if (!GetDefaultPrinter(printer) || printer.port.empty())
        return PdfPrinterPort;
    return printer.port;
}

// The choice the caller's blocks hold, defaults where it has none.
bool ReadChoice(const PRINTDLG& print, PrinterChoice& choice)
{
    choice.mode = DefaultMode();
    choice.output = DefaultOutput();
    if (print.hDevMode) {
        auto* mode = static_cast<const DEVMODE*>(GlobalLock(print.hDevMode));
        if (!mode) {
            SetError(CDERR_MEMLOCKFAILURE);
            return false;
        }
        // Defaults are set first, so a missing block keeps them and a short DEVMODE block
        // overrides only its leading bytes.
        std::memcpy(&choice.mode, mode, std::min<std::size_t>(sizeof(DEVMODE), GlobalSize(print.hDevMode)));
        GlobalUnlock(print.hDevMode);
        // The caller's bytes are copied up to sizeof(DEVMODE) and never past the block's own size.
        // A 40-byte block replaces only the first 40 bytes; the rest keeps DefaultMode's values.
        if (choice.mode.dmPaperSize < DMPAPER_FIRST || choice.mode.dmPaperSize > DMPAPER_LAST)
            choice.mode.dmPaperSize = DMPAPER_LETTER;
        // An out-of-range paper becomes letter, and any orientation other than landscape becomes
        // portrait. The Setup dialog's paper list and its two orientation buttons then always find
        // a match.
        if (choice.mode.dmOrientation != DMORIENT_LANDSCAPE)
            choice.mode.dmOrientation = DMORIENT_PORTRAIT;
    }
    if (print.hDevNames) {
        auto* names = static_cast<const char*>(GlobalLock(print.hDevNames));
        if (!names) {
            SetError(CDERR_MEMLOCKFAILURE);
            return false;
        }
        DEVNAMES header;
        std::memcpy(&header, names, sizeof header);
        DWORD size = GlobalSize(print.hDevNames);
        // Only the output name is read from DEVNAMES; the driver and device names are always
        // rewritten as the PDF printer's. The output is taken only when its offset lies past the
        // header and inside the block. strnlen stops an unterminated name at the block's end. In
        // any other case DefaultOutput's name stays.
        if (header.wOutputOffset < size && header.wOutputOffset >= sizeof header)
            choice.output = std::string(names + header.wOutputOffset,
                                        strnlen(names + header.wOutputOffset, size - header.wOutputOffset));
        GlobalUnlock(print.hDevNames);
    }
    return true;
}

// Writes a block, made anew when the caller has none or it is too small.
bool WriteBlock(HGLOBAL& block, const void* bytes, std::size_t size)
{
    // A block smaller than size is grown in place. A larger one is kept and only its first size
    // bytes are overwritten. The handle is taken by reference, so a new or moved block reaches the
    // PRINTDLG. After a failed GlobalReAlloc the old handle is left unchanged.
    if (block && GlobalSize(block) < size) {
        HGLOBAL grown = GlobalReAlloc(block, size, GMEM_MOVEABLE);
        if (!grown)
            return false;
        block = grown;
    }
    if (!block && !(block = GlobalAlloc(GMEM_MOVEABLE, size)))
        return false;
    void* at = GlobalLock(block);
    if (!at)
        return false;
    std::memcpy(at, bytes, size);
    GlobalUnlock(block);
    return true;
}

bool WriteChoice(PRINTDLG& print, const PrinterChoice& choice)
{
    // The DEVNAMES block is the header followed by three NUL-terminated strings: driver, device
    // and output. Each offset counts from the block's start, header included. With the 8-byte
    // header and a 6-character driver name, the device offset is 8 + 7 = 15.
    std::string texts;
    DEVNAMES header{};
    header.wDriverOffset = sizeof header;
    texts += PdfPrinterDriver;
    texts += '\0';
    header.wDeviceOffset = static_cast<WORD>(sizeof header + texts.size());
    texts += PdfPrinterName;
    texts += '\0';
    header.wOutputOffset = static_cast<WORD>(sizeof header + texts.size());
    texts += choice.output;
    texts += '\0';
    header.wDefault = DN_DEFAULTPRN;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += texts;
    // The DEVMODE block is written first, so if the DEVNAMES write fails, hDevMode may already
    // hold the new choice.
    if (!WriteBlock(print.hDevMode, &choice.mode, sizeof choice.mode) ||
        !WriteBlock(print.hDevNames, bytes.data(), bytes.size())) {
        SetError(CDERR_MEMALLOCFAILURE);
        return false;
    }
    return true;
}

// Gives "<printer> on <output>", shown in Print's printer line and in Setup's single printer
// entry.
std::string PrinterText(const PrinterChoice& choice)
{
    return std::string(PdfPrinterName) + " on " + choice.output;
}

bool ReadNumber(HWND dialog, int id, int& number)
{
    std::string text = ItemText(dialog, id);
    char* end = nullptr;
    // The whole text must parse: "12a" fails because end stops at 'a', and empty text fails. The
    // 0..65535 range lets every accepted value fit a WORD field.
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || value < 0 || value > 0xFFFF)
        return false;
    number = static_cast<int>(value);
    return true;
}

class SetupDialog : public CommonDialog {
public:
    // The dialog holds the caller's PrinterChoice and changes it only in Accept, so Cancel leaves
    // the choice as it was.
    explicit SetupDialog(PrinterChoice& choice) : m_choice(choice) {}

protected:
    void Initialise(HWND dialog) override
    {
        SetDlgItemText(dialog, stc1, ("(currently " + PrinterText(m_choice) + ")").c_str());
        CheckRadioButton(dialog, rad3, rad4, rad3);
        // The printer list has just the one entry. It stays disabled until rad4 is checked (see
        // Command).
        SendDlgItemMessage(dialog, cmb1, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(PrinterText(m_choice).c_str()));
        SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, 0, 0);
        EnableItem(dialog, cmb1, false);
        CheckRadioButton(dialog, rad1, rad2, m_choice.mode.dmOrientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
        for (int paper = DMPAPER_FIRST; paper <= DMPAPER_LAST; ++paper) {
            // The item data holds the paper code and the index is paper - DMPAPER_FIRST. Accept
            // therefore reads the code back from the selection rather than deriving it from the
            // index.
            SendDlgItemMessage(dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PrinterPaperName(paper)));
            SendDlgItemMessage(dialog, cmb2, CB_SETITEMDATA, static_cast<WPARAM>(paper - DMPAPER_FIRST),
                               static_cast<LPARAM>(paper));
        }
        SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(m_choice.mode.dmPaperSize - 1), 0);
        SetDlgItemText(dialog, edt1, m_choice.output.c_str());
        ShowItem(dialog, psh15, false);
    }

    bool Command(HWND dialog, int id, UINT) override
    {
        switch (id) {
        case rad3:
        case rad4:
            EnableItem(dialog, cmb1, IsDlgButtonChecked(dialog, rad4) != 0);
            return true;
        default:
            return false;
        }
    }

private:
    void Accept(HWND dialog) override
    {
        // A template without the output's edit keeps the output.
        std::string output = GetDlgItem(dialog, edt1) ? ItemText(dialog, edt1) : m_choice.output;
        if (output.empty()) {
            Tell(dialog, "Enter the name of the file the printer writes.", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dialog, edt1));
            return;
        }
        m_choice.output = output;
        m_choice.mode.dmOrientation =
            IsDlgButtonChecked(dialog, rad2) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        LRESULT paper = SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL is negative (CB_ERR) when nothing is selected; the paper then stays as it
        // was.
        if (paper >= 0)
            m_choice.mode.dmPaperSize = static_cast<short>(
                SendDlgItemMessage(dialog, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(paper), 0));
        m_choice.mode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
        EndDialog(dialog, IDOK);
    }

    PrinterChoice& m_choice;
};

// Setup run on its own (PD_PRINTSETUP) and Setup opened from Print's psh1 both use this template
// and SetupHook, so they look and hook alike.
TemplateChoice SetupTemplate(const PRINTDLG& print)
{
    return ChooseTemplate(PRNSETUPDLGORD, print.Flags & PD_ENABLESETUPTEMPLATEHANDLE, print.hSetupTemplate,
                          print.Flags & PD_ENABLESETUPTEMPLATE, print.hInstance, print.lpSetupTemplateName);
}

HookProcedure SetupHook(const PRINTDLG& print)
{
    return (print.Flags & PD_ENABLESETUPHOOK) ? print.lpfnSetupHook : nullptr;
}

class PrintDialog : public CommonDialog {
public:
    // Changes the PRINTDLG only in Accept. The Setup button changes the shared choice at once, but
    // RunPrintDialog writes the choice back only when Print ends with IDOK.
    PrintDialog(PRINTDLG& print, PrinterChoice& choice) : m_print(print), m_choice(choice) {}

protected:
    void Initialise(HWND dialog) override
    {
        SetDlgItemText(dialog, stc1, PrinterText(m_choice).c_str());
        DWORD flags = m_print.Flags;
        // PD_PAGENUMS wins over PD_SELECTION; with neither flag set, rad1 is checked.
        int range = (flags & PD_PAGENUMS) ? rad3 : (flags & PD_SELECTION) ? rad2 : rad1;
        CheckRadioButton(dialog, rad1, rad3, range);
        EnableItem(dialog, rad2, !(flags & PD_NOSELECTION));
        for (int id : {rad3, edt1, edt2, stc2, stc3})
            EnableItem(dialog, id, !(flags & PD_NOPAGENUMS));
        // Setting the page edits sends EN_CHANGE. m_filling keeps Command from treating that as
        // typing and checking the page-range button.
        m_filling = true;
        if (!(flags & PD_NOPAGENUMS)) {
            SetDlgItemInt(dialog, edt1, m_print.nFromPage, FALSE);
            SetDlgItemInt(dialog, edt2, m_print.nToPage, FALSE);
        }
        int copies = (flags & PD_USEDEVMODECOPIES) ? m_choice.mode.dmCopies : m_print.nCopies;
        // Copies come from the DEVMODE under PD_USEDEVMODECOPIES and from nCopies otherwise. The
        // edit shows at least 1, so nCopies 0 appears as 1.
        SetDlgItemInt(dialog, edt3, static_cast<UINT>(std::max(1, copies)), FALSE);
        m_filling = false;
        ShowItem(dialog, chx1, !(flags & PD_HIDEPRINTTOFILE));
        EnableItem(dialog, chx1, !(flags & PD_DISABLEPRINTTOFILE));
        CheckDlgButton(dialog, chx1, (flags & PD_PRINTTOFILE) ? 1 : 0);
        CheckDlgButton(dialog, chx2, (flags & PD_COLLATE) ? 1 : 0);
        ShowItem(dialog, psh15, (flags & PD_SHOWHELP) != 0);
    }

    bool Command(HWND dialog, int id, UINT code) override
    {
        switch (id) {
        case edt1:
        case edt2:
            // Typing a page number chooses the page range.
            if (code == EN_CHANGE && !m_filling && IsWindowEnabled(GetDlgItem(dialog, rad3)))
                CheckRadioButton(dialog, rad1, rad3, rad3);
            return true;
        case psh1: {
            SetupDialog setup(m_choice);
            // Setup runs nested, owned by this dialog and given the same PRINTDLG pointer. It
            // edits m_choice directly, so on OK only the printer line needs refreshing.
            if (setup.Run(dialog, SetupTemplate(m_print), SetupHook(m_print),
                          reinterpret_cast<LPARAM>(&m_print)) == IDOK)
                SetDlgItemText(dialog, stc1, PrinterText(m_choice).c_str());
            return true;
        }
        default:
            return false;
        }
    }

private:
    void Accept(HWND dialog) override
    {
        int copies = 0;
        if (!ReadNumber(dialog, edt3, copies) || copies < 1 || copies > 9999) {
            Tell(dialog, "The number of copies must be between 1 and 9999.", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dialog, edt3));
            return;
        }
        int from = m_print.nFromPage, to = m_print.nToPage;
        bool pages = IsDlgButtonChecked(dialog, rad3) != 0;
        if (pages) {
            // The low bound is nMinPage and the high bound is at least that. With nMinPage 1 and
            // nMaxPage 0, only page 1 is accepted. From is checked before to, and the first bad
            // edit gets the focus with its text selected.
            int low = m_print.nMinPage, high = std::max<int>(m_print.nMinPage, m_print.nMaxPage);
            int wrong = 0;
            if (!ReadNumber(dialog, edt1, from) || from < low || from > high)
                wrong = edt1;
            else if (!ReadNumber(dialog, edt2, to) || to < low || to > high)
                wrong = edt2;
            if (wrong) {
                Tell(dialog,
                     "This value is not within the page range.\nPlease enter a number between " +
                         std::to_string(low) + " and " + std::to_string(high) + ".",
                     MB_OK | MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(dialog, wrong));
                SendDlgItemMessage(dialog, wrong, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                return;
            }
            // A reversed range is accepted and turned round: 5 to 2 becomes 2 to 5. Without the
            // page range, from and to keep the record's values.
            if (from > to)
                std::swap(from, to);
        }
        // These four flags are cleared first, so a button left unchecked also clears a flag the
        // caller passed in.
        m_print.Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
        if (pages)
            m_print.Flags |= PD_PAGENUMS;
        else if (IsDlgButtonChecked(dialog, rad2))
            m_print.Flags |= PD_SELECTION;
        if (IsDlgButtonChecked(dialog, chx1))
            m_print.Flags |= PD_PRINTTOFILE;
        if (IsDlgButtonChecked(dialog, chx2))
            m_print.Flags |= PD_COLLATE;
        m_print.nFromPage = static_cast<WORD>(from);
        m_print.nToPage = static_cast<WORD>(to);
        m_print.nCopies = static_cast<WORD>(copies);
        // Copies go into both nCopies and the DEVMODE, so either source reads the same on the next
        // call.
        m_choice.mode.dmCopies = static_cast<short>(copies);
        EndDialog(dialog, IDOK);
    }

    PRINTDLG& m_print;
    PrinterChoice& m_choice;
    bool m_filling = false;
};

// Ends a successful PrintDlg: the blocks written, and the context made when asked.
BOOL Finish(PRINTDLG& print, const PrinterChoice& choice)
{
    // The blocks are written before the context is made, so a failed CreateDC still leaves them
    // updated. PD_RETURNIC also gets a device context from CreateDC.
    if (!WriteChoice(print, choice))
        return FALSE;
    if (print.Flags & (PD_RETURNDC | PD_RETURNIC)) {
        print.hDC = CreateDC(PdfPrinterDriver, PdfPrinterName, choice.output.c_str(), &choice.mode);
        if (!print.hDC) {
            SetError(PDERR_CREATEICFAILURE);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL RunPrintDialog(PRINTDLG* print)
{
    if (!RecordFits(print, print ? print->lStructSize : 0, sizeof(PRINTDLG)))
        return FALSE;
    PRINTDLG& record = *print;
    // PD_RETURNDEFAULT shows no dialog and needs both handles empty. It returns the default choice
    // in new blocks.
    if (record.Flags & PD_RETURNDEFAULT) {
        if (record.hDevMode || record.hDevNames) {
            SetError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        PrinterChoice defaults;
        defaults.mode = DefaultMode();
        defaults.output = DefaultOutput();
        return Finish(record, defaults);
    }
    // A hook flag without its hook fails before anything is read or shown.
    if (((record.Flags & PD_ENABLEPRINTHOOK) && !record.lpfnPrintHook) ||
        ((record.Flags & PD_ENABLESETUPHOOK) && !record.lpfnSetupHook)) {
        SetError(CDERR_NOHOOK);
        return FALSE;
    }
    PrinterChoice choice;
    if (!ReadChoice(record, choice))
        return FALSE;
    int result = 0;
    if (record.Flags & PD_PRINTSETUP) {
        SetupDialog setup(choice);
        result = setup.Run(record.hwndOwner, SetupTemplate(record), SetupHook(record),
                           reinterpret_cast<LPARAM>(print));
    } else {
        TemplateChoice form = ChooseTemplate(PRINTDLGORD, record.Flags & PD_ENABLEPRINTTEMPLATEHANDLE,
                                             record.hPrintTemplate, record.Flags & PD_ENABLEPRINTTEMPLATE,
                                             record.hInstance, record.lpPrintTemplateName);
        PrintDialog dialog(record, choice);
        HookProcedure hook = (record.Flags & PD_ENABLEPRINTHOOK) ? record.lpfnPrintHook : nullptr;
        result = dialog.Run(record.hwndOwner, form, hook, reinterpret_cast<LPARAM>(print));
    }
    // On Cancel or failure nothing is written, including changes made through the nested Setup.
    return result == IDOK ? Finish(record, choice) : FALSE;
}

} // namespace

} // namespace user::commdlg

BOOL PrintDlg(PRINTDLG* print)
{
    return win::CallExport("USER", "PrintDlg", FALSE, [&] { return user::commdlg::RunPrintDialog(print); });
}
