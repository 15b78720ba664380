#include "harness/headless.h"
#include "harness/scratch.h"

#include "win/clipboard.h"
#include "win/cursors.h"
#include "win/gdi.h"
#include "win/gdiinternal.h"
#include "win/link.h"
#include "win/memory.h"
#include "win/text.h"
#include "win/userinternal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace harness {

namespace {

std::string MakeLinkDirectory()
{
    std::string directory;
    try {
        directory = MakeProcessDirectory((fs::path(VELORA_TEST_DRIVES_DIR).parent_path() / "links").string());
    } catch (const std::exception&) {
        return {};
    }
    std::error_code error;
    fs::permissions(directory, fs::perms::owner_all, error);
    return directory;
}

std::string ClassNameOf(HWND window)
{
    char name[256] = {};
    GetClassName(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    char text[1024] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

} // namespace

HeadlessProgram::HeadlessProgram(ScreenOptions options) : m_drives(options.fixtures)
{
    user::internal::Reset();
    m_previousScreen.width = GetSystemMetrics(SM_CXSCREEN);
    m_previousScreen.height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    m_previousScreen.logicalPixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    for (auto [index, value] : options.metrics)
        m_previousScreen.metrics[index] = GetSystemMetrics(index);
    ApplyScreen(options);
    user::internal::SetVirtualTime(m_clock);
    user::internal::SetWaitHandler([this] { OnWait(); });

    // Programs the test starts keep their screens headless too, whatever the environment says.
    ::setenv("VELORA_DISPLAY", "headless", 1);

    const char* link = std::getenv("VELORA_LINK_DIR");
    m_hadLinkDirectory = link != nullptr;
    m_previousLinkDirectory = link ? link : "";
    m_linkDirectory = MakeLinkDirectory();
    ::setenv("VELORA_LINK_DIR", m_linkDirectory.c_str(), 1);
    programlink::Open();
    programs::EndStartedWithStarter(true);

    m_previousBoxHandler =
        messagebox::SetHandler([this](const messagebox::Request& request) { return AnswerBox(request); });
    m_previousMenuHandler =
        menus::SetHandler([this](const menus::Request& request) { return AnswerMenu(request); });
}

void HeadlessProgram::ApplyScreen(const ScreenOptions& options)
{
    gdi::internal::SetScreenMetrics(options.width, options.height, options.logicalPixelsPerInch);
    gdi::internal::SetSystemFontCell(options.systemFontWidth, options.systemFontHeight);
    user::internal::SetScreenSize(options.width, options.height);
    for (auto [index, value] : options.metrics)
        user::internal::SetSystemMetric(index, value);
}

HeadlessProgram::~HeadlessProgram()
{
    programs::EndStartedPrograms();
    programs::EndStartedWithStarter(false);
    programlink::Close();
    programlink::AcceptFromOutside({});
    user::internal::Reset();
    ApplyScreen(m_previousScreen);
    user::internal::SetWaitHandler({});
    user::internal::SetVirtualTime(std::nullopt);
    messagebox::SetHandler(std::move(m_previousBoxHandler));
    menus::SetHandler(std::move(m_previousMenuHandler));
    for (const std::string& choice : m_menuChoices)
        ADD_FAILURE() << "a scripted menu never came: \"" << choice << "\"";
    for (const Answer& answer : m_answers)
        ADD_FAILURE() << "a scripted message box never came: \"" << answer.textContains << "\"";
    for (const Step& step : m_steps)
        ADD_FAILURE() << "a script step never ran"
                      << (step.matches          ? std::string(" (waiting for a window it matches)")
                          : step.window.empty() ? std::string(" (idle)")
                                                : " (waiting for " + step.window + ")");
    if (m_hadLinkDirectory)
        ::setenv("VELORA_LINK_DIR", m_previousLinkDirectory.c_str(), 1);
    else
        ::unsetenv("VELORA_LINK_DIR");
    std::error_code error;
    if (!m_linkDirectory.empty())
        fs::remove_all(m_linkDirectory, error);
}

LRESULT HeadlessProgram::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(window, message, wParam, lParam);
}

bool HeadlessProgram::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessage(window, message, wParam, lParam) != 0;
}

int HeadlessProgram::PumpUntilIdle(int limit)
{
    int dispatched = 0;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            m_quitCode = static_cast<int>(message.wParam);
            continue;
        }
        if (++dispatched > limit) {
            ADD_FAILURE() << "the program did not settle within " << limit << " messages (the last was 0x"
                          << std::hex << message.message << " for window " << std::dec << message.hwnd.value()
                          << ")";
            break;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return dispatched;
}

bool HeadlessProgram::PumpUntil(const std::function<bool()>& done, int realMilliseconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMilliseconds);
    for (;;) {
        PumpUntilIdle();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        user::internal::WaitForEvents(10);
        programs::ReapNow();
    }
}

void HeadlessProgram::AdvanceClock(DWORD milliseconds)
{
    m_clock += milliseconds;
    user::internal::SetVirtualTime(m_clock);
}

HWND HeadlessProgram::FindWhere(HWND under, const std::function<bool(HWND)>& matches) const
{
    for (HWND window : user::internal::AllWindows()) {
        if (under && !IsChild(under, window))
            continue;
        if (matches(window))
            return window;
    }
    return nullptr;
}

HWND HeadlessProgram::FindByClass(std::string_view className, HWND under) const
{
    return FindWhere(
        under, [&](HWND window) { return text1252::EqualIgnoringCase(ClassNameOf(window), className); });
}

HWND HeadlessProgram::FindById(HWND parent, int id) const
{
    return FindWhere(parent, [&](HWND window) { return GetDlgCtrlID(window) == id; });
}

HWND HeadlessProgram::FindByText(std::string_view text, HWND under) const
{
    return FindWhere(under, [&](HWND window) { return text1252::EqualIgnoringCase(TextOf(window), text); });
}

WindowState HeadlessProgram::State(HWND window) const
{
    WindowState state;
    if (!IsWindow(window))
        return state;
    state.className = ClassNameOf(window);
    state.text = TextOf(window);
    GetWindowRect(window, &state.window);
    GetClientRect(window, &state.client);
    state.style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    state.exStyle = static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE));
    state.id = GetDlgCtrlID(window);
    state.parent = GetParent(window);
    state.visible = IsWindowVisible(window) != 0;
    state.enabled = IsWindowEnabled(window) != 0;
    state.iconic = IsIconic(window) != 0;
    state.zoomed = IsZoomed(window) != 0;
    return state;
}

void HeadlessProgram::AnswerMessageBox(std::string_view textContains, int button)
{
    m_answers.push_back(Answer{std::string(textContains), button});
}

int HeadlessProgram::AnswerBox(const messagebox::Request& request)
{
    m_boxesShown.push_back(request);
    for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
        if (request.text.find(it->textContains) != std::string::npos) {
            int button = it->button;
            m_answers.erase(it);
            return button;
        }
    }
    if (!m_steps.empty())
        return 0; // a script step may answer it
    ADD_FAILURE() << "unscripted message box: " << request.caption << ": " << request.text;
    return messagebox::DefaultButton(request.type);
}

void HeadlessProgram::ChooseMenuItem(std::string_view text)
{
    m_menuChoices.emplace_back(text);
}

bool HeadlessProgram::AnswerMenu(const menus::Request& request)
{
    if (m_menuChoices.empty()) {
        if (!m_steps.empty())
            return false; // a script step may drive it
        ADD_FAILURE() << "unscripted menu of window " << request.owner.value();
        request.close();
        return true;
    }
    std::string text = std::move(m_menuChoices.front());
    m_menuChoices.pop_front();
    if (text.empty()) {
        request.close();
        return true;
    }
    if (!request.choose(text)) {
        ADD_FAILURE() << "no enabled menu item \"" << text << "\"";
        request.close();
    }
    return true;
}

void HeadlessProgram::OnWait()
{
    if (RunReadyStep())
        return;
    if (std::optional<DWORD> due = user::internal::NextTimerDue()) {
        m_clock = *due;
        user::internal::SetVirtualTime(m_clock);
        return;
    }
    ADD_FAILURE() << "a message loop waits for input that no script gives; it is told to quit";
    PostQuitMessage(-1);
}

bool HeadlessProgram::RunReadyStep()
{
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
        HWND window;
        if (!it->window.empty() || it->matches) {
            window = FindWhere({}, [&](HWND candidate) {
                if (!IsWindowVisible(candidate))
                    return false;
                if (it->matches)
                    return it->matches(candidate);
                return text1252::EqualIgnoringCase(ClassNameOf(candidate), it->window) ||
                       text1252::EqualIgnoringCase(TextOf(candidate), it->window);
            });
            if (!window)
                continue;
        }
        std::function<void(HWND)> run = std::move(it->run);
        m_steps.erase(it);
        if (run)
            run(window);
        return true;
    }
    return false;
}

void HeadlessProgram::WhenWindowAppears(std::string_view classOrCaption, std::function<void(HWND)> step)
{
    m_steps.push_back(Step{std::string(classOrCaption.empty() ? "?" : classOrCaption), std::move(step), {}});
}

void HeadlessProgram::WhenWindowAppears(std::function<bool(HWND)> matches, std::function<void(HWND)> step)
{
    m_steps.push_back(Step{{}, std::move(step), std::move(matches)});
}

void HeadlessProgram::WhenIdle(std::function<void()> step)
{
    m_steps.push_back(Step{{},
                           [step = std::move(step)](HWND) {
                               if (step)
                                   step();
                           },
                           {}});
}

void HeadlessProgram::RunFor(DWORD milliseconds)
{
    DWORD end = m_clock + milliseconds;
    PumpUntilIdle();
    for (;;) {
        std::optional<DWORD> due = user::internal::NextTimerDue();
        if (!due || static_cast<std::int32_t>(*due - end) > 0 || *due == m_clock)
            break;
        m_clock = *due;
        user::internal::SetVirtualTime(m_clock);
        PumpUntilIdle();
    }
    m_clock = end;
    user::internal::SetVirtualTime(m_clock);
    PumpUntilIdle();
}

void HeadlessProgram::MouseMove(int x, int y)
{
    user::internal::QueueMouse(WM_MOUSEMOVE,
                               POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
}

void HeadlessProgram::QueueButton(int x, int y, int button, bool down)
{
    UINT press = button == VK_RBUTTON   ? WM_RBUTTONDOWN
                 : button == VK_MBUTTON ? WM_MBUTTONDOWN
                                        : WM_LBUTTONDOWN;
    user::internal::QueueMouse(down ? press : press + 1,
                               POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
}

void HeadlessProgram::MouseDown(int x, int y, int button)
{
    QueueButton(x, y, button, true);
}

void HeadlessProgram::MouseUp(int x, int y, int button)
{
    QueueButton(x, y, button, false);
}

void HeadlessProgram::Click(int x, int y, int button)
{
    MouseMove(x, y);
    QueueButton(x, y, button, true);
    QueueButton(x, y, button, false);
}

void HeadlessProgram::KeyDown(int key)
{
    user::internal::QueueKey(static_cast<BYTE>(key), true);
}

void HeadlessProgram::KeyUp(int key)
{
    user::internal::QueueKey(static_cast<BYTE>(key), false);
}

void HeadlessProgram::Key(int key)
{
    KeyDown(key);
    KeyUp(key);
}

void HeadlessProgram::CloseHost()
{
    user::internal::CloseFromHost();
}

void HeadlessProgram::TypeText(std::string_view text)
{
    for (char c : text) {
        BYTE key = 0;
        bool shift = false;
        if (!user::internal::KeyOfCharacter(c, &key, &shift)) {
            if (static_cast<unsigned char>(c) < 0x80) {
                ADD_FAILURE() << "no key types the character 0x" << std::hex
                              << (static_cast<unsigned>(c) & 0xFF);
                continue;
            }
            user::internal::QueueCharacter(static_cast<BYTE>(c));
            continue;
        }
        if (shift)
            KeyDown(VK_SHIFT);
        Key(key);
        if (shift)
            KeyUp(VK_SHIFT);
    }
}

void HeadlessProgram::PutOnClipboard(std::string_view text)
{
    ASSERT_TRUE(OpenClipboard(HWND())) << "the clipboard is open elsewhere";
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, HANDLE(block.value()));
    } else {
        ADD_FAILURE() << "no memory for the clipboard's text";
    }
    CloseClipboard();
}

void HeadlessProgram::PasteText(std::string_view text)
{
    PutOnClipboard(text);
    KeyDown(VK_CONTROL);
    Key('V');
    KeyUp(VK_CONTROL);
}

bool HeadlessProgram::Snapshot(const std::string& hostPath, HWND window) const
{
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    RECT area{};
    if (window) {
        if (!IsWindow(window))
            return false;
        GetWindowRect(window, &area);
    } else {
        SetRect(&area, 0, 0, screen.Width(), screen.Height());
    }
    return gdi::internal::WriteSurfacePng(screen, area, hostPath) != 0;
}

bool HeadlessProgram::SnapshotWithPointer(const std::string& hostPath, HWND window) const
{
    gdi::internal::Surface screen = gdi::internal::Screen();
    RECT area{};
    if (window) {
        if (!IsWindow(window))
            return false;
        GetWindowRect(window, &area);
    } else {
        SetRect(&area, 0, 0, screen.Width(), screen.Height());
    }
    if (auto picture = user::internal::CursorPictureOf(user::internal::CurrentCursor())) {
        POINT mouse{};
        GetCursorPos(&mouse);
        const int rowBytes = (picture->width + 7) / 8;
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                const int column = mouse.x - picture->hotX + x, row = mouse.y - picture->hotY + y;
                if (!screen.Contains(column, row))
                    continue;
                const auto at = static_cast<std::size_t>(y * rowBytes + x / 8);
                const int shift = 7 - x % 8;
                const bool andBit = (picture->andMask[at] >> shift) & 1,
                           xorBit = (picture->xorMask[at] >> shift) & 1;
                gdi::internal::Pixel& pixel = screen.Row(row)[column];
                if (!andBit)
                    pixel = gdi::internal::PixelFromRgb(xorBit ? RGB(255, 255, 255) : RGB(0, 0, 0));
                else if (xorBit)
                    pixel = gdi::internal::PixelFromRgb(~gdi::internal::RgbFromPixel(pixel) & 0xFFFFFF);
            }
        }
    }
    return gdi::internal::WriteSurfacePng(screen, area, hostPath) != 0;
}

COLORREF HeadlessProgram::PixelAt(int x, int y) const
{
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    if (!screen.Contains(x, y))
        return CLR_INVALID;
    return gdi::internal::RgbFromPixel(screen.At(x, y));
}

std::vector<COLORREF> HeadlessProgram::PixelsIn(const RECT& box) const
{
    std::vector<COLORREF> pixels;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            pixels.push_back(PixelAt(x, y));
    return pixels;
}

} // namespace harness
