// The common dialogs driven by keys: Open and Save As choosing, checking and
// returning a name with its offsets, Print with a program's template and a
// page range, Print Setup writing the paper, orientation and output into
// the caller's blocks, and the errors each reports.
#include "TestWindows.h"

#include "win/commdlg.h"
#include "win/dialogtemplate.h"
#include "win/dos.h"
#include "win/memory.h"
#include "win/text.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace testwindows;

namespace {

class CommonDialogs : public Program {
protected:
    CommonDialogs()
    {
        // A fresh C:\DATA is laid out on the program's drive C, holding A.INP, B.INP, C.TXT and
        // SUB\D.INP, each one byte long.
        owner = TopLevel("P", 0, 0, 300, 300);
        // C:\DATA holds two input files, a text and a directory with one more.
        std::filesystem::path data = std::filesystem::path(program.Drives().DriveC()) / "DATA";
        std::filesystem::create_directories(data / "SUB");
        for (const char* name : {"A.INP", "B.INP", "C.TXT", "SUB/D.INP"})
            std::ofstream(data / name) << "x";
        program.PumpUntilIdle();
    }

    OPENFILENAME Record(DWORD flags)
    {
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        // Blanks around the patterns, as a filter written with bars gives them.
        ofn.lpstrFilter = "VYN Input Files (*.inp) \0 *.inp \0All Files (*.*) \0 *.*\0";
        // Index 1 picks the first pair, so only *.inp files are listed at first.
        ofn.nFilterIndex = 1;
        // Both buffers are fixture members, so a test can read the name and title after the dialog
        // returns.
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = "C:\\DATA";
        ofn.Flags = flags;
        return ofn;
    }

    // Keys typed into the dialog once it waits for them; "\n" is Enter,
    // "\x1B" Escape, "%x" Alt and a letter, and "|" waits until the dialog
    // waits again (a message box it showed has gone) before the rest.
    void TypeWhenShown(std::vector<std::string> steps)
    {
        // The steps are copied into the callback, because it runs later, once the dialog is
        // waiting.
        program.WhenIdle([this, steps] {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const std::string& step = steps[i];
                if (step == "|") {
                    // The remaining steps are handed to a new idle callback and this one stops.
                    // They are typed only after anything that was waiting, such as a message box,
                    // has returned to the dialog.
                    TypeWhenShown(
                        std::vector<std::string>(steps.begin() + static_cast<long>(i) + 1, steps.end()));
                    return;
                }
                if (step == "\n") {
                    program.Key(VK_RETURN);
                } else if (step == "\x1B") {
                    program.Key(VK_ESCAPE);
                } else if (step.size() == 2 && step[0] == '%') {
                    program.KeyDown(VK_MENU);
                    // The letter is sent as its upper-case virtual key, which is what a letter
                    // key's code is.
                    program.Key(std::toupper(static_cast<unsigned char>(step[1])));
                    program.KeyUp(VK_MENU);
                } else {
                    // Any other step is typed as characters, so Enter has to be a step of its own.
                    program.TypeText(step);
                }
            }
        });
    }

    static std::string ItemTextOf(HWND dialog, int id)
    {
        char text[64] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }

    // The names in the lst1 list box are joined with commas, top to bottom. An empty list gives an
    // empty string.
    static std::string Files(HWND dialog)
    {
        std::string listed;
        HWND list = GetDlgItem(dialog, lst1);
        for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[64] = "";
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            listed += std::string(listed.empty() ? "" : ",") + text;
        }
        return listed;
    }

    HWND owner;
    char file[64] = "";
    // Only 16 characters, enough for a DOS name and its terminator.
    char title[16] = "";
};

TEST_F(CommonDialogs, OpenReturnsTheChosenPathWithItsOffsets)
{
    struct Case {
        const char* name;
        DWORD flags;
        const char* defaultExtension;
        std::vector<std::string> keys;
        BOOL result;
        std::string path;
        // A box is matched by its text and answered with OK. "|" waits for that box to close
        // before Escape cancels the dialog.
        std::vector<std::string> boxes; // message boxes shown, answered with their default
    };
    const Case cases[] = {
        {"a typed name", OFN_FILEMUSTEXIST, nullptr, {"b.inp", "\n"}, TRUE, "C:\\DATA\\B.INP", {}},
        {"a directory, then a name with the default extension",
         OFN_FILEMUSTEXIST,
         "inp",
         {"sub", "\n", "d", "\n"},
         TRUE,
         "C:\\DATA\\SUB\\D.INP",
         {}},
        {"a missing file is refused",
         OFN_FILEMUSTEXIST,
         nullptr,
         {"zz.inp", "\n", "|", "\x1B"},
         FALSE,
         "",
         {"File not found"}},
        {"a missing path is refused",
         0,
         nullptr,
         {"no\\zz.inp", "\n", "|", "\x1B"},
         FALSE,
         "",
         {"Path does not exist"}},
        {"a name that is no DOS name", 0, nullptr, {"a+b.inp", "\n", "|", "\x1B"}, FALSE, "", {"not valid"}},
        {"a new name is allowed without the flag",
         0,
         nullptr,
         {"new.inp", "\n"},
         TRUE,
         "C:\\DATA\\NEW.INP",
         {}},
        {"cancelled", 0, nullptr, {"\x1B"}, FALSE, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name buffer is emptied so no earlier case's name is offered at the start.
        std::memset(file, 0, sizeof file);
        OPENFILENAME ofn = Record(c.flags | OFN_HIDEREADONLY);
        ofn.lpstrDefExt = c.defaultExtension;
        TypeWhenShown(c.keys);
        for (const std::string& box : c.boxes)
            program.AnswerMessageBox(box, IDOK);
        EXPECT_EQ(GetOpenFileName(&ofn), c.result);
        // A refused name or a cancel returns FALSE without setting an extended error.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        if (c.result) {
            EXPECT_EQ(text1252::Compare(file, c.path, true), 0) << file;
            std::string path = file;
            // For "C:\DATA\B.INP", the name starts at offset 8 and the extension at offset 10, and
            // the title is "B.INP".
            EXPECT_EQ(ofn.nFileOffset, path.rfind('\\') + 1);
            EXPECT_EQ(ofn.nFileExtension, path.rfind('.') + 1);
            EXPECT_EQ(text1252::Compare(title, path.substr(ofn.nFileOffset), true), 0);
        }
        program.PumpUntilIdle();
    }
    // The current directory stays where the dialog ended.
    char current[64] = "";
    // Without OFN_NOCHANGEDIR, each dialog leaves the current directory where it ended, and here
    // every case ends in C:\DATA.
    EXPECT_EQ(text1252::Compare(_getcwd(current, sizeof current), "C:\\DATA", true), 0);
}

TEST_F(CommonDialogs, TheFilterChoosesTheFilesListed)
{
    std::vector<std::string> seen;
    OPENFILENAME ofn = Record(OFN_NOCHANGEDIR);
    // The callback reads the list under the first filter, then moves the filter combo down one
    // entry. A second idle callback reads the list again and opens the last file.
    program.WhenIdle([&] {
        HWND dialog = GetActiveWindow();
        seen.push_back(Files(dialog));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, chx1))) << "the read-only box shows";
        HWND filter = GetDlgItem(dialog, cmb1);
        SetFocus(filter);
        program.Key(VK_DOWN); // All Files
        program.WhenIdle([&, dialog] {
            seen.push_back(Files(dialog));
            // The third entry is only counted, never compared.
            seen.push_back(std::string(file) + "|" + std::to_string(ofn.nFilterIndex));
            SetFocus(GetDlgItem(dialog, lst1));
            program.Key(VK_END); // c.txt into the name
            program.Key(VK_RETURN);
        });
    });
    // The change lands before the dialog is shown, so the read-only box appears even though the
    // callback was queued earlier.
    ofn.Flags &= ~OFN_HIDEREADONLY;
    _chdir("C:\\");
    EXPECT_EQ(GetOpenFileName(&ofn), TRUE);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(text1252::Compare(seen[0], "A.INP,B.INP", true), 0) << seen[0];
    EXPECT_EQ(text1252::Compare(seen[1], "A.INP,B.INP,C.TXT", true), 0) << seen[1];
    EXPECT_EQ(text1252::Compare(file, "C:\\DATA\\C.TXT", true), 0) << file;
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    char current[64] = "";
    EXPECT_EQ(std::string(_getcwd(current, sizeof current)), "C:\\") << "OFN_NOCHANGEDIR";
}

TEST_F(CommonDialogs, SaveAsAsksBeforeReplacingAndReportsASmallBuffer)
{
    OPENFILENAME ofn = Record(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    // Answering No to the replace question returns to the dialog, and Escape then cancels it.
    TypeWhenShown({"a.inp", "\n", "|", "\x1B"});
    program.AnswerMessageBox("already exists", IDNO);
    EXPECT_EQ(GetSaveFileName(&ofn), FALSE);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Save As");

    TypeWhenShown({"a.inp", "\n"});
    program.AnswerMessageBox("already exists", IDYES);
    EXPECT_EQ(GetSaveFileName(&ofn), TRUE);

    char tiny[8] = "";
    ofn.lpstrFile = tiny;
    ofn.nMaxFile = sizeof tiny;
    TypeWhenShown({"b.inp", "\n"});
    program.AnswerMessageBox("already exists", IDYES);
    // The chosen name does not fit into 8 bytes, so the call fails with FNERR_BUFFERTOOSMALL. The
    // buffer's first WORD holds the size that would fit: 13 characters plus the terminator, 14.
    EXPECT_EQ(GetSaveFileName(&ofn), FALSE);
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    std::memcpy(&needed, tiny, sizeof needed);
    EXPECT_EQ(needed, std::strlen("C:\\DATA\\B.INP") + 1);

    // A wrong size is refused before any dialog is shown, so no keys are queued.
    ofn.lStructSize = 12;
    EXPECT_EQ(GetOpenFileName(&ofn), FALSE);
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    ofn.lStructSize = sizeof ofn;
    // Record left lpfnHook null, so asking for a hook fails with CDERR_NOHOOK.
    ofn.Flags = OFN_ENABLEHOOK;
    EXPECT_EQ(GetOpenFileName(&ofn), FALSE);
    EXPECT_EQ(CommDlgExtendedError(), CDERR_NOHOOK);
}

TEST(FileTitles, AreTheNameWithoutItsDirectory)
{
    struct Case {
        const char* path;
        WORD size;
        short result;
        const char* title;
    };
    // A result of 0 means success. A positive result is the size the title needs: "A.INP" plus its
    // terminator gives 6. -1 rejects a path that ends in a directory or holds a wildcard, and on
    // any failure the buffer is left empty.
    const Case cases[] = {
        {"C:\\DATA\\A.INP", 16, 0, "A.INP"}, {"A.INP", 16, 0, "A.INP"},
        {"C:A.INP", 16, 0, "A.INP"},         {"C:\\DATA\\A.INP", 4, 6, ""}, // the size the title needs
        {"C:\\DATA\\", 16, -1, ""},          {"C:\\DATA\\*.INP", 16, -1, ""},
    };
    for (const Case& c : cases) {
        char title[16] = "";
        EXPECT_EQ(GetFileTitle(c.path, title, c.size), c.result) << c.path;
        EXPECT_STREQ(title, c.title) << c.path;
    }
}

// The hook hears WM_INITDIALOG with the caller's record and may refuse a
// name when the dialog asks it.
OPENFILENAME* hooked = nullptr;
// The number of names the hook still refuses. The post-decrement means 1 refuses one name and then
// lets every later name through.
int refusals = 0;
UINT Hook(HWND, UINT message, WPARAM, LPARAM lParam)
{
    // The message number is registered once, on the first call, and reused.
    static const UINT fileOk = RegisterWindowMessage("commdlg_FileNameOK");
    if (message == WM_INITDIALOG)
        hooked = reinterpret_cast<OPENFILENAME*>(lParam);
    // TRUE answers the file-name check with a refusal, so the dialog stays open.
    if (message == fileOk && refusals-- > 0)
        return TRUE;
    return FALSE;
}

TEST_F(CommonDialogs, AHookSeesTheRecordAndMayRefuseAName)
{
    OPENFILENAME ofn = Record(OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_SHOWHELP);
    ofn.lpfnHook = Hook;
    // a.inp is refused and b.inp accepted, so the returned name is B.INP.
    refusals = 1;
    // The Help button asks the owner, with the record.
    const UINT help = RegisterWindowMessage("commdlg_help");
    LPARAM helpAsked = 0;
    OnMessage([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == help)
            helpAsked = lParam;
        return std::nullopt;
    });
    // Alt+H is expected to reach the Help button, and the owner receives the registered help
    // message.
    TypeWhenShown({"%h", "a.inp", "\n", "b.inp", "\n"});
    EXPECT_EQ(GetOpenFileName(&ofn), TRUE);
    // The hook receives the caller's own record, not a copy.
    EXPECT_EQ(hooked, &ofn);
    EXPECT_EQ(helpAsked, reinterpret_cast<LPARAM>(&ofn));
    EXPECT_EQ(text1252::Compare(file, "C:\\DATA\\B.INP", true), 0) << file;
}

// A program's print template with its own selection choice.
class PrintDialogs : public CommonDialogs {
protected:
    PrintDialogs()
    {
        // The template uses the standard control ids, so the print dialog drives these controls as
        // its own. It is encoded once per fixture into a global block that the destructor frees.
        dialogtemplate::Template form;
        form.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        form.cx = 200;
        form.cy = 100;
        form.caption = "Print";
        using dialogtemplate::Control;
        form.items = {
            Control("static", "", stc1, SS_LEFT, 4, 4, 120, 8),
            Control("button", "&All", rad1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 16, 60, 10),
            Control("button", "C&urrent Page", rad2, BS_AUTORADIOBUTTON, 4, 28, 60, 10),
            Control("button", "&Pages", rad3, BS_AUTORADIOBUTTON, 4, 40, 60, 10),
            Control("static", "&From:", stc2, SS_LEFT, 4, 54, 20, 8),
            Control("edit", "", edt1, WS_BORDER | WS_TABSTOP | WS_GROUP, 26, 52, 20, 12),
            Control("static", "&To:", stc3, SS_LEFT, 50, 54, 14, 8),
            Control("edit", "", edt2, WS_BORDER | WS_TABSTOP, 66, 52, 20, 12),
            Control("static", "&Copies:", stc5, SS_LEFT, 4, 70, 30, 8),
            Control("edit", "", edt3, WS_BORDER | WS_TABSTOP | WS_GROUP, 36, 68, 20, 12),
            Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 140, 4, 50, 14),
            Control("button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 140, 22, 50, 14),
            Control("button", "&Setup...", psh1, BS_PUSHBUTTON | WS_TABSTOP, 140, 40, 50, 14),
        };
        std::vector<BYTE> bytes = dialogtemplate::Encode(form);
        block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    ~PrintDialogs() override { GlobalFree(block); }

    PRINTDLG Print(DWORD flags)
    {
        PRINTDLG print{};
        print.lStructSize = sizeof print;
        print.hwndOwner = owner;
        print.Flags = flags;
        print.nFromPage = 1;
        print.nToPage = 1;
        print.nMinPage = 1;
        print.nMaxPage = 5;
        print.nCopies = 1;
        // The template block is used only when the flags include PD_ENABLEPRINTTEMPLATEHANDLE.
        print.hPrintTemplate = block;
        return print;
    }

    static DEVMODE ModeOf(HGLOBAL handle)
    {
        DEVMODE mode{};
        // The DEVMODE is copied out of the locked block, so the block can be unlocked before the
        // copy is read.
        std::memcpy(&mode, GlobalLock(handle), sizeof mode);
        GlobalUnlock(handle);
        return mode;
    }
    static std::string OutputOf(HGLOBAL handle)
    {
        const char* names = static_cast<const char*>(GlobalLock(handle));
        DEVNAMES header;
        std::memcpy(&header, names, sizeof header);
        // Both names are found by their offsets from the start of the block, behind the DEVNAMES
        // header, and returned as "device|output".
        std::string output = names + header.wOutputOffset;
        std::string device = names + header.wDeviceOffset;
        GlobalUnlock(handle);
        return device + "|" + output;
    }

    HGLOBAL block;
};

TEST_F(PrintDialogs, ThePrintRangeComesBackInTheFlagsAndPages)
{
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        BOOL result;
        DWORD range;
        int from, to, copies;
        const char* box;
    };
    const Case cases[] = {
        {"all pages", {"\n"}, TRUE, PD_ALLPAGES, 1, 1, 1, nullptr},
        {"the current page", {"%u", "\n"}, TRUE, PD_SELECTION, 1, 1, 1, nullptr},
        {"typed pages choose the range",
         {"%f", "4", "%t", "2", "%c", "3", "\n"},
         TRUE,
         PD_PAGENUMS,
         2,
         4,
         3,
         nullptr},
        {"a page out of range",
         {"%f", "9", "\n", "|", "\x1B"},
         FALSE,
         0,
         0,
         0,
         0,
         "not within the page range"},
        {"no copies", {"%c", "0", "\n", "|", "\x1B"}, FALSE, 0, 0, 0, 0, "copies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PRINTDLG print = Print(PD_ENABLEPRINTTEMPLATEHANDLE | PD_RETURNDC);
        TypeWhenShown(c.keys);
        if (c.box)
            program.AnswerMessageBox(c.box, IDOK);
        EXPECT_EQ(PrintDlg(&print), c.result);
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        // A refused range returns FALSE, and the result fields are not checked.
        if (!c.result)
            continue;
        EXPECT_EQ(print.Flags & (PD_SELECTION | PD_PAGENUMS), c.range);
        EXPECT_EQ(print.nFromPage, c.from);
        EXPECT_EQ(print.nToPage, c.to);
        EXPECT_EQ(print.nCopies, c.copies);
        EXPECT_TRUE(print.hDC);
        EXPECT_EQ(GetDeviceCaps(print.hDC, LOGPIXELSX), 300);
        DeleteDC(print.hDC);
        EXPECT_EQ(OutputOf(print.hDevNames), std::string(PdfPrinterName) + "|" + PdfPrinterPort);
        // Each successful case gets new device blocks, and they are freed before the next case.
        GlobalFree(print.hDevMode);
        GlobalFree(print.hDevNames);
    }
}

TEST_F(PrintDialogs, PrintSetupWritesPaperOrientationAndOutput)
{
    // With no device blocks in the record, PD_RETURNDEFAULT fills them without showing a dialog.
    PRINTDLG print = Print(PD_RETURNDEFAULT);
    ASSERT_EQ(PrintDlg(&print), TRUE);
    EXPECT_EQ(ModeOf(print.hDevMode).dmPaperSize, DMPAPER_LETTER);
    // The second call finds those blocks already in the record and fails with PDERR_RETDEFFAILURE.
    EXPECT_EQ(PrintDlg(&print), FALSE) << "defaults into blocks the caller has";
    EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);

    HGLOBAL mode = print.hDevMode;

    print.Flags = PD_PRINTSETUP;
    program.WhenIdle([this] {
        // Alt+L, Alt+Z, a typed "A" with Down, and then Alt+O and a path. The later checks show
        // these end in landscape, A4 and C:\OUT.PDF as the output.
        program.KeyDown(VK_MENU);
        program.Key('L');
        program.Key('Z');
        program.KeyUp(VK_MENU);
        program.TypeText("A");
        program.Key(VK_DOWN); // A3, then A4
        program.KeyDown(VK_MENU);
        program.Key('O');
        program.KeyUp(VK_MENU);
        program.TypeText("C:\\OUT.PDF");
        program.Key(VK_RETURN);
    });
    EXPECT_EQ(PrintDlg(&print), TRUE);
    EXPECT_EQ(print.hDevMode, mode) << "the caller's block is kept";
    DEVMODE chosen = ModeOf(print.hDevMode);
    EXPECT_EQ(chosen.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(chosen.dmPaperSize, DMPAPER_A4);
    EXPECT_STREQ(chosen.dmDeviceName, PdfPrinterName);
    EXPECT_EQ(OutputOf(print.hDevNames), std::string(PdfPrinterName) + "|C:\\OUT.PDF");
    GlobalFree(print.hDevMode);
    GlobalFree(print.hDevNames);
}

} // namespace

namespace {

TEST_F(CommonDialogs, FontChoosesFaceStyleSizeEffectsAndColour)
{
    LOGFONT font{};
    // At the 96 dots per inch the checks use, -16 pixels is 16 × 72 / 96 = 12 points. The size box
    // therefore starts at 12.
    font.lfHeight = -16;
    lstrcpyn(font.lfFaceName, "Arial", LF_FACESIZE);
    CHOOSEFONT record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.lpLogFont = &font;
    record.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    record.rgbColors = RGB(255, 0, 0);
    std::vector<std::string> seen;
    program.WhenIdle([&] {
        HWND dialog = GetActiveWindow();
        seen.push_back(ItemTextOf(dialog, cmb1) + "|" + ItemTextOf(dialog, cmb2) + "|" +
                       ItemTextOf(dialog, cmb3));
        LRESULT colour = SendDlgItemMessage(dialog, cmb4, CB_GETCURSEL, 0, 0);
        seen.push_back(std::to_string(colour));
        // The Alt keys reach the face, style and size boxes and the underline choice. This is
        // shown by the LOGFONT checks after the dialog returns.
        TypeWhenShown({"%f", "Courier New", "%y", "Bold", "%s", "14", "%u", "\n"});
    });
    EXPECT_EQ(ChooseFont(&record), TRUE);
    EXPECT_EQ(seen, (std::vector<std::string>{"Arial|Regular|12", "9"})) << "Red is the tenth colour";
    EXPECT_STREQ(font.lfFaceName, "Courier New");
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfPitchAndFamily & 0xF0, FF_MODERN);
    EXPECT_EQ(record.iPointSize, 140);
    // 14 points at 96 dots per inch: MulDiv(14, 96, 72) rounds 18.67 to 19, so the height is -19.
    EXPECT_EQ(font.lfHeight, -MulDiv(14, 96, 72));
    EXPECT_EQ(record.rgbColors, RGB(255, 0, 0));
    EXPECT_EQ(record.nFontType & (BOLD_FONTTYPE | SCREEN_FONTTYPE), BOLD_FONTTYPE | SCREEN_FONTTYPE);

    // A face that is not there is refused; Cancel leaves the record alone.
    TypeWhenShown({"%f", "Nofont", "\n", "|", "\x1B"});
    program.AnswerMessageBox("no font with that name", IDOK);
    EXPECT_EQ(ChooseFont(&record), FALSE);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
    // No keys are queued for this call, so the size range with its minimum above its maximum must
    // fail with CFERR_MAXLESSTHANMIN before a dialog waits.
    record.Flags |= CF_LIMITSIZE;
    record.nSizeMin = 20;
    record.nSizeMax = 10;
    EXPECT_EQ(ChooseFont(&record), FALSE);
    EXPECT_EQ(CommDlgExtendedError(), CFERR_MAXLESSTHANMIN);
}

} // namespace
