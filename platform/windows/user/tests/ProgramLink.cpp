// Two real programs talking through the cross-program link: this test
// program (class "LINKTEST", taking what the editor takes from outside) and
// LINKPEER.EXE (class "LINKPEER", taking what the results viewer takes).
#include "TestWindows.h"
#include "harness/scratch.h"

#include "win/handles.h"
#include "win/kernel.h"
#include "win/link.h"
#include "win/linkinternal.h"
#include "win/userinternal.h"
#include "win/usermodal.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr UINT WM_NAVIGATE = 0x8005;
constexpr UINT WM_PEERSTATE = 0x8100;
constexpr WPARAM ID_APP_EXIT = 57665;
constexpr UINT WM_SHOWBOX = WM_USER + 10; // the test window shows a box captioned "Held"

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int modalLoops; // how many modal loops ran when it came
};

std::vector<Received>& TheReceived()
{
    static std::vector<Received> received;
    return received;
}

// Run once, from within the test window's procedure, when it is next shown or hidden.
std::function<void()>& OnShowWindow()
{
    static std::function<void()> hook;
    return hook;
}

LRESULT TesterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SHOWWINDOW && OnShowWindow())
        std::exchange(OnShowWindow(), nullptr)();
    if (message == WM_NAVIGATE || message == WM_PEERSTATE || message == WM_COMMAND) {
        TheReceived().push_back({message, wParam, lParam, user::ModalLoopDepth()});
        return 0;
    }
    if (message == WM_SHOWBOX) {
        MessageBox(window, "Another program asks meanwhile.", "Held", MB_OK);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Whether a process has ended (a zombie nobody has collected yet counts).
bool Ended(pid_t process)
{
    if (::kill(process, 0) != 0)
        return true;
    std::string stat = harness::ReadHostFile("/proc/" + std::to_string(process) + "/stat");
    size_t close = stat.rfind(')');
    return close == std::string::npos || stat.substr(close + 2, 1) == "Z";
}

class ProgramLink : public testing::Test {
protected:
    ProgramLink()
    {
        TheReceived().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = TesterProc;
        wc.lpszClassName = "LINKTEST";
        RegisterClass(&wc);
        tester = CreateWindow("LINKTEST", "Link Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
        programlink::AcceptFromOutside({{WM_NAVIGATE, std::nullopt},
                                        {WM_PEERSTATE, std::nullopt},
                                        {WM_COMMAND, ID_APP_EXIT, programlink::Delivery::AtOnce}});
        previousLog =
            programlink::internal::SetLogHandler([this](const std::string& line) { log += line + "\n"; });
        peerLog = program.Drives().DriveC() + "/PEER.LOG";
    }
    ~ProgramLink() override
    {
        OnShowWindow() = nullptr;
        programlink::internal::SetLogHandler(std::move(previousLog));
        programlink::internal::SetCredentialCheck({});
    }

    // Starts the peer minimised without activating it and waits for it to say so.
    UINT StartPeer()
    {
        UINT task = WinExec(("C:\\VELORA\\LINKPEER.EXE " + peerLog).c_str(), SW_SHOWMINNOACTIVE);
        EXPECT_GE(task, HINSTANCE_ERROR);
        EXPECT_TRUE(program.PumpUntil([] { return !TheReceived().empty(); })) << "the peer never reported";
        return task;
    }

    // Starts the peer and finds its window, what it reported so far forgotten.
    HWND StartedPeer()
    {
        StartPeer();
        HWND peer = FindWindow("LINKPEER", nullptr);
        EXPECT_TRUE(peer);
        TheReceived().clear();
        return peer;
    }
    // Pumps until idle while the box "Held" that WM_SHOWBOX opens shows:
    // `meanwhile` runs within the box's loop, then OK ends it. Whether it
    // showed.
    bool WhileTheBoxShows(const std::function<void(HWND box)>& meanwhile)
    {
        bool shown = false;
        program.WhenWindowAppears("Held", [&](HWND box) {
            shown = true;
            meanwhile(box);
            PostMessage(box, WM_COMMAND, IDOK, 0);
        });
        program.PumpUntilIdle();
        return shown;
    }

    bool Received(UINT message, WPARAM wParam) { return !ReceivedAs(message, wParam).empty(); }
    // How many modal loops ran each time the message came.
    std::vector<int> ReceivedAs(UINT message, WPARAM wParam)
    {
        std::vector<int> modalLoops;
        for (const ::Received& received : TheReceived()) {
            if (received.message == message && received.wParam == wParam)
                modalLoops.push_back(received.modalLoops);
        }
        return modalLoops;
    }

    harness::HeadlessProgram program;
    HWND tester;
    std::string log;
    std::string peerLog;
    programlink::internal::LogHandler previousLog;
};

// The reset between two runs of a program in one process lets go of the
// other programs' windows as the program's end would; the peer is found
// again under a new handle.
TEST_F(ProgramLink, TheWindowManagersResetFreesThePeersHandles)
{
    StartPeer();
    const std::size_t inUseBefore = handles::CountInUse();
    HWND peer = FindWindow("LINKPEER", nullptr);
    ASSERT_EQ(handles::KindOf(peer.value()), handles::Kind::PeerWindow);
    ASSERT_EQ(handles::CountInUse(), inUseBefore + 1);

    user::internal::Reset();
    EXPECT_EQ(handles::KindOf(peer.value()), handles::Kind::Free);
    EXPECT_FALSE(IsWindow(peer));
    HWND again = FindWindow("LINKPEER", nullptr);
    EXPECT_TRUE(IsWindow(again));
    EXPECT_NE(again, peer);
}

TEST_F(ProgramLink, OneProgramStartsFindsDrivesAndHearsFromTheOther)
{
    StartPeer();
    // Started minimised and not activated: the show command went to its first window.
    ASSERT_EQ(TheReceived().size(), 1u);
    EXPECT_EQ(TheReceived()[0].message, WM_PEERSTATE);
    EXPECT_EQ(TheReceived()[0].wParam, 1u) << "iconic";
    EXPECT_EQ(TheReceived()[0].lParam, 0) << "not active";

    HWND peer = FindWindow("LINKPEER", nullptr);
    ASSERT_TRUE(peer);
    EXPECT_EQ(FindWindow("linkpeer", "Link Peer"), peer) << "the same window, the same handle";
    EXPECT_FALSE(FindWindow("LINKPEER", "Another Title"));
    EXPECT_EQ(FindWindow(nullptr, "Link Peer"), peer);
    EXPECT_EQ(handles::KindOf(peer.value()), handles::Kind::PeerWindow);
    EXPECT_EQ(FindWindow("LINKTEST", nullptr), tester) << "this program's own windows are its own";
    EXPECT_TRUE(IsWindow(peer));
    EXPECT_TRUE(IsIconic(peer));
    EXPECT_EQ(GetLastActivePopup(peer), peer);
    EXPECT_FALSE(SendMessage(peer, WM_NAVIGATE, 1, 0)) << "nothing is sent across, only posted";

    // A message it takes arrives: it answers by posting back.
    EXPECT_TRUE(PostMessage(peer, WM_NAVIGATE, 7, 0));
    EXPECT_TRUE(program.PumpUntil([&] { return Received(WM_NAVIGATE, 107); }));

    // One it does not take is dropped, and the peer logs it.
    EXPECT_FALSE(PostMessage(peer, WM_USER + 5, 1, 2));
    EXPECT_TRUE(program.PumpUntil([&] {
        return harness::ReadHostFile(peerLog).find("dropped message 0x0405") != std::string::npos;
    })) << harness::ReadHostFile(peerLog);

    // Restored and raised: it is active in its own program and says so.
    TheReceived().clear();
    EXPECT_TRUE(OpenIcon(peer));
    EXPECT_FALSE(IsIconic(peer));
    EXPECT_TRUE(BringWindowToTop(peer));
    EXPECT_TRUE(ShowWindow(peer, SW_SHOWMAXIMIZED)) << "it was visible";
    EXPECT_TRUE(program.PumpUntil([&] { return Received(WM_PEERSTATE, 0); }));
    for (const ::Received& state : TheReceived()) {
        if (state.message == WM_PEERSTATE) {
            EXPECT_EQ(state.lParam, 1) << "active";
        }
    }

    // The close it takes ends it: its window and its entry go.
    EXPECT_TRUE(PostMessage(peer, WM_CLOSE, 0, 0));
    EXPECT_TRUE(program.PumpUntil([&] { return programs::RunningCount() == 0; }));
    EXPECT_FALSE(IsWindow(peer));
    EXPECT_FALSE(FindWindow("LINKPEER", nullptr));
    EXPECT_FALSE(PostMessage(peer, WM_NAVIGATE, 1, 0));
    EXPECT_EQ(log, "");
}

// The other program's Exit (the viewer's File > Exit is the editor's) reaches
// a program whose menu was left open: the menu ends first, and the command
// is handled at once, outside the menu's loop, not after a key is next
// pressed here.
TEST_F(ProgramLink, AnotherProgramsExitEndsAMenuLeftOpen)
{
    StartPeer();
    HWND peer = FindWindow("LINKPEER", nullptr);
    ASSERT_TRUE(peer);
    SetActiveWindow(tester);
    program.Key(VK_MENU); // the system menu's box selected, nothing dropped
    program.WhenIdle([&] {
        EXPECT_EQ(GetCapture(), tester) << "in the menu's loop";
        EXPECT_TRUE(PostMessage(peer, WM_NAVIGATE, 0, 0)); // the peer's Exit, which is this program's
        MSG message;
        for (int i = 0; i < 1000 && !PeekMessage(&message, tester, WM_COMMAND, WM_COMMAND, PM_NOREMOVE); ++i)
            user::internal::WaitForEvents(10);
    });
    EXPECT_TRUE(program.PumpUntil([&] { return Received(WM_COMMAND, ID_APP_EXIT); }));
    for (const ::Received& received : TheReceived()) {
        if (received.message == WM_COMMAND) {
            EXPECT_EQ(received.modalLoops, 0) << "the command came within the menu's loop";
        }
    }
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(log, "");
}

// What the peer asks while a box is open here waits until the box has
// ended, and of two asks for one window and message the later is carried
// out, once; the Exit, which the main window holds itself, comes at once.
// The peer answers navigation 7 and 8 with 107 and 108, and its Exit (0)
// with this program's.
TEST_F(ProgramLink, WhatAnotherProgramAsksWaitsForTheModalLoopsAndTheLatestIsCarriedOutOnce)
{
    HWND peer = StartedPeer();
    ASSERT_TRUE(peer);
    std::vector<int> navigatedWithin;
    PostMessage(tester, WM_SHOWBOX, 0, 0);
    ASSERT_TRUE(WhileTheBoxShows([&](HWND box) {
        for (WPARAM asked : {7, 8, 0})
            EXPECT_TRUE(PostMessage(peer, WM_NAVIGATE, asked, 0));
        // The peer asks in its order: by the time the Exit has come, both
        // navigations have.
        EXPECT_TRUE(program.PumpUntil([&] { return Received(WM_COMMAND, ID_APP_EXIT); }));
        EXPECT_EQ(ReceivedAs(WM_COMMAND, ID_APP_EXIT), std::vector<int>{1}) << "the Exit, within the box";
        for (WPARAM answer : {107, 108})
            for (int depth : ReceivedAs(WM_NAVIGATE, answer))
                navigatedWithin.push_back(depth);
        EXPECT_EQ(GetActiveWindow(), box);
        EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE) & QS_POSTMESSAGE, 0u)
            << "what waits for the box is not counted as a message to take";
    }));
    EXPECT_EQ(navigatedWithin, std::vector<int>{}) << "nothing the peer asked was carried out under the box";
    EXPECT_EQ(ReceivedAs(WM_NAVIGATE, 108), std::vector<int>{0}) << "the later, once, after the box";
    EXPECT_EQ(ReceivedAs(WM_NAVIGATE, 107), std::vector<int>{}) << "the earlier, replaced";
    EXPECT_EQ(log, "");
}

// What the peer asks comes while nothing here is modal, behind a message of
// this program's own that opens a box: the box's loop, not the one that
// was running when it came, retrieves the queue, and it waits for the box.
TEST_F(ProgramLink, WhatAnotherProgramAsksBehindAMessageThatOpensABoxWaitsForTheBox)
{
    HWND peer = StartedPeer();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(PostMessage(tester, WM_SHOWBOX, 0, 0));
    ASSERT_TRUE(PostMessage(peer, WM_NAVIGATE, 9, 0));
    MSG waiting{};
    for (int i = 0; i < 1000 && !PeekMessage(&waiting, tester, WM_NAVIGATE, WM_NAVIGATE, PM_NOREMOVE); ++i)
        user::internal::WaitForEvents(10);
    ASSERT_EQ(waiting.message, WM_NAVIGATE);
    ASSERT_EQ(waiting.wParam, 109u) << "queued, behind the message that opens the box";
    ASSERT_EQ(user::ModalLoopDepth(), 0);

    bool navigatedWithin = true;
    ASSERT_TRUE(WhileTheBoxShows([&](HWND) {
        program.PumpUntilIdle();
        navigatedWithin = Received(WM_NAVIGATE, 109);
    }));
    EXPECT_FALSE(navigatedWithin) << "carried out under the box";
    EXPECT_EQ(ReceivedAs(WM_NAVIGATE, 109), std::vector<int>{0}) << "once, after the box";
}

// A link directory so deep that its entries' paths do not fit in a socket
// address (a checkout deep in a folder) serves as a short one does: both
// programs make their entries there and reach each other.
TEST_F(ProgramLink, ADeepLinkDirectoryServesAsAShortOneDoes)
{
    harness::TemporaryDirectory scratch;
    std::string deep = scratch.Path();
    while (deep.size() < 160)
        deep += "/a-folder-deep-in-a-checkout";
    deep += "/run/link";
    fs::create_directories(deep);
    fs::permissions(deep, fs::perms::owner_all, fs::perm_options::replace);
    programlink::Close();
    ASSERT_EQ(::setenv("VELORA_LINK_DIR", deep.c_str(), 1), 0);
    ASSERT_TRUE(programlink::Open()) << log;
    EXPECT_EQ(fs::path(programlink::internal::OwnEntry()).parent_path(), fs::path(deep));

    StartPeer();
    ASSERT_FALSE(TheReceived().empty());
    EXPECT_EQ(TheReceived()[0].message, WM_PEERSTATE) << "the peer found this program";
    HWND peer = FindWindow("LINKPEER", nullptr);
    ASSERT_TRUE(peer);
    EXPECT_TRUE(PostMessage(peer, WM_NAVIGATE, 7, 0));
    EXPECT_TRUE(program.PumpUntil([&] { return Received(WM_NAVIGATE, 107); }));
    EXPECT_TRUE(PostMessage(peer, WM_CLOSE, 0, 0));
    EXPECT_TRUE(program.PumpUntil([] { return programs::RunningCount() == 0; }));
    EXPECT_EQ(log, "");
    programlink::Close();
}

TEST_F(ProgramLink, AKilledProgramLeavesNoEntryToFind)
{
    UINT task = StartPeer();
    HWND peer = FindWindow("LINKPEER", nullptr);
    ASSERT_TRUE(peer);
    pid_t process = programs::ProcessOf(task);
    ASSERT_GT(process, 0);
    ASSERT_EQ(::kill(process, SIGKILL), 0);
    EXPECT_TRUE(program.PumpUntil([] { return programs::RunningCount() == 0; }));

    EXPECT_FALSE(IsWindow(peer));
    EXPECT_FALSE(IsIconic(peer));
    EXPECT_FALSE(FindWindow("LINKPEER", nullptr));
    // Its stale entry was removed on the way: only this program's is left.
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(program.LinkDirectory()))
        entries.push_back(entry.path().string());
    EXPECT_EQ(entries, std::vector<std::string>{programlink::internal::OwnEntry()});
}

TEST_F(ProgramLink, AProgramOfAnotherUserOrABadEntryIsRefused)
{
    StartPeer();
    ASSERT_TRUE(FindWindow("LINKPEER", nullptr));
    std::string directory = program.LinkDirectory();

    // The peer as if it ran as another user.
    programlink::internal::SetCredentialCheck(
        [](const programlink::internal::PeerCredentials& peer) { return peer.process == ::getpid(); });
    EXPECT_FALSE(FindWindow("LINKPEER", nullptr));
    EXPECT_NE(log.find("fails the credential check"), std::string::npos) << log;
    programlink::internal::SetCredentialCheck({});

    // Its entry moved out of sight, with entries that are not this user's
    // sockets in its place: a link to it, a plain file.
    std::string entry;
    for (const fs::directory_entry& file : fs::directory_iterator(directory)) {
        if (file.path().string() != programlink::internal::OwnEntry())
            entry = file.path().string();
    }
    ASSERT_FALSE(entry.empty());
    fs::create_directory(directory + "/.aside");
    fs::rename(entry, directory + "/.aside/peer");
    fs::create_symlink(directory + "/.aside/peer", directory + "/1-link");
    std::ofstream(directory + "/2-file") << "not a socket";
    log.clear();
    EXPECT_FALSE(FindWindow("LINKPEER", nullptr));
    EXPECT_NE(log.find("refused the entry 1-link"), std::string::npos) << log;
    EXPECT_NE(log.find("refused the entry 2-file"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(directory + "/2-file")) << "refused, not removed";
    fs::rename(directory + "/.aside/peer", entry);
    EXPECT_TRUE(FindWindow("LINKPEER", nullptr));

    // A directory others may enter is not used at all.
    fs::permissions(directory, fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
    log.clear();
    EXPECT_FALSE(FindWindow("LINKPEER", nullptr));
    EXPECT_NE(log.find("is refused"), std::string::npos) << log;
    fs::permissions(directory, fs::perms::owner_all);
    EXPECT_TRUE(FindWindow("LINKPEER", nullptr));
}

// A raw connection to this program's own entry: what it hears back after
// sending `packet`, or -1 when it is closed without an answer.
class RawClient {
public:
    RawClient()
    {
        m_socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = programlink::internal::OwnEntry();
        std::copy(path.begin(), path.end(), address.sun_path);
        connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_socket); }
    void Send(const std::vector<BYTE>& packet)
    {
        ::send(m_socket, packet.data(), packet.size(), MSG_NOSIGNAL);
    }
    // The answer's status byte, or -1 when the connection closed unanswered.
    int AnswerStatus(harness::HeadlessProgram& program)
    {
        BYTE answer[16];
        ssize_t size = -1;
        program.PumpUntil([&] {
            size = ::recv(m_socket, answer, sizeof answer, MSG_DONTWAIT);
            return size >= 0;
        });
        return size > 0 ? answer[0] : -1;
    }
    bool connected = false;

private:
    int m_socket;
};

// A request as another program sends it, without texts: the operation
// (5 Show, 6 BringToTop, 7 OpenIcon, ...), the window and the number (a
// show command).
std::vector<BYTE> Request(BYTE operation, HWND window, DWORD number = 0)
{
    std::vector<BYTE> packet(20, 0);
    packet[0] = operation;
    packet[1] = static_cast<BYTE>(window.value());
    packet[2] = static_cast<BYTE>(window.value() >> 8);
    for (int byte = 0; byte < 4; ++byte)
        packet[3 + byte] = static_cast<BYTE>(number >> (8 * byte));
    return packet;
}

// The test window, held off by its box, brought forward by another program
// however it is brought (maximised or restored from an icon, an icon
// opened, raised while another window is active): the box is made active,
// so that the keys reach it.
TEST_F(ProgramLink, AWindowHeldOffByItsBoxAndBroughtForwardMakesTheBoxActive)
{
    const struct {
        const char* what;
        BYTE operation;
        DWORD number;
        bool iconic; // else another window of this program is active
    } cases[] = {
        {"maximised from an icon", 5, SW_SHOWMAXIMIZED, true},
        {"restored from an icon", 5, SW_RESTORE, true},
        {"an icon opened", 7, 0, true},
        {"raised", 6, 0, false},
    };
    HWND other = CreateWindow("LINKTEST", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWindow(tester, SW_SHOWNORMAL);
        bool wasActive = true, active = false;
        PostMessage(tester, WM_SHOWBOX, 0, 0);
        ASSERT_TRUE(WhileTheBoxShows([&](HWND box) {
            if (c.iconic)
                ShowWindow(tester, SW_MINIMIZE);
            else
                SetActiveWindow(other);
            wasActive = GetActiveWindow() == box;
            RawClient client;
            client.Send(Request(c.operation, tester, c.number));
            EXPECT_EQ(client.AnswerStatus(program), 0);
            EXPECT_FALSE(IsIconic(tester));
            active = GetActiveWindow() == box;
        }));
        EXPECT_FALSE(wasActive);
        EXPECT_TRUE(active) << "the box active";
    }
    DestroyWindow(other);
}

TEST_F(ProgramLink, ItsOwnEntryRefusesForeignUsersAndMalformedRequests)
{
    // A request to post WM_COMMAND 57665 to the test's window, as the viewer's Exit does.
    std::vector<BYTE> post(20, 0);
    post[0] = 8;
    post[1] = static_cast<BYTE>(tester.value());
    post[2] = static_cast<BYTE>(tester.value() >> 8);
    post[3] = static_cast<BYTE>(WM_COMMAND & 0xFF);
    post[4] = static_cast<BYTE>(WM_COMMAND >> 8);
    post[7] = static_cast<BYTE>(ID_APP_EXIT & 0xFF);
    post[8] = static_cast<BYTE>(ID_APP_EXIT >> 8);
    {
        RawClient client;
        ASSERT_TRUE(client.connected);
        client.Send(post);
        EXPECT_EQ(client.AnswerStatus(program), 0);
        EXPECT_TRUE(program.PumpUntil([&] { return Received(WM_COMMAND, ID_APP_EXIT); }));
    }
    struct Case {
        const char* what;
        std::vector<BYTE> packet;
    };
    std::vector<BYTE> longer = post;
    longer.push_back(0);
    std::vector<BYTE> textWithoutFlag = post;
    textWithoutFlag[16] = 1;
    textWithoutFlag.push_back('A');
    std::vector<BYTE> badOperation = post;
    badOperation[0] = 99;
    for (const Case& c :
         {Case{"short", std::vector<BYTE>(post.begin(), post.begin() + 19)},
          Case{"longer than its texts", longer}, Case{"a text its flags deny", textWithoutFlag},
          Case{"an unknown operation", badOperation}, Case{"oversized", std::vector<BYTE>(5000, 1)}}) {
        RawClient client;
        client.Send(c.packet);
        EXPECT_EQ(client.AnswerStatus(program), 2) << c.what;
    }
    EXPECT_NE(log.find("malformed request"), std::string::npos);

    // Another user: turned away before it can say anything.
    programlink::internal::SetCredentialCheck(
        [](const programlink::internal::PeerCredentials&) { return false; });
    RawClient foreign;
    foreign.Send(post);
    EXPECT_EQ(foreign.AnswerStatus(program), -1);
    EXPECT_NE(log.find("refused a connection from process " + std::to_string(::getpid())), std::string::npos)
        << log;
}

// A stand-in for another program's entry that answers every request with
// 0, a little late, from a thread of its own.
class SlowEntry {
public:
    explicit SlowEntry(const std::string& path)
    {
        m_listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        listening = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::listen(m_listener, 4) == 0;
        m_thread = std::thread([this] {
            int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            BYTE request[64];
            ::recv(connection, request, sizeof request, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const BYTE answer[5] = {};
            ::send(connection, answer, sizeof answer, MSG_NOSIGNAL);
            ::close(connection);
        });
    }
    ~SlowEntry()
    {
        ::shutdown(m_listener, SHUT_RDWR); // ends an accept still waiting
        m_thread.join();
        ::close(m_listener);
    }
    bool listening = false;

private:
    int m_listener;
    std::thread m_thread;
};

// Answering one request runs the window's procedure, which asks another
// program and opens files meanwhile: the request waiting behind it is
// answered after it, and no descriptor the procedure opened is touched.
TEST_F(ProgramLink, AnAnswerThatAsksAnotherProgramLeavesTheOtherConnectionsAlone)
{
    SlowEntry other(program.LinkDirectory() + "/0-other");
    ASSERT_TRUE(other.listening);
    std::vector<int> opened;
    bool asked = false;
    OnShowWindow() = [&] {
        EXPECT_FALSE(FindWindow("NOSUCH", nullptr));
        asked = true;
        // Every free descriptor number low enough to have been a connection's
        // now names a file.
        for (int descriptor = 3; descriptor < 64; ++descriptor) {
            if (::fcntl(descriptor, F_GETFD) != -1)
                continue;
            if (int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC); file >= 0)
                opened.push_back(file);
        }
    };
    std::vector<BYTE> hide(20, 0); // ShowWindow(tester, SW_HIDE)
    hide[0] = 5;
    hide[1] = static_cast<BYTE>(tester.value());
    hide[2] = static_cast<BYTE>(tester.value() >> 8);
    std::vector<BYTE> find(20, 0); // FindWindow(nullptr, nullptr)
    find[0] = 1;
    RawClient first;
    RawClient second;
    first.Send(hide);
    second.Send(find);
    EXPECT_EQ(first.AnswerStatus(program), 0);
    EXPECT_EQ(second.AnswerStatus(program), 0);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(IsWindowVisible(tester));
    for (int descriptor : opened) {
        EXPECT_NE(::fcntl(descriptor, F_GETFD), -1) << "descriptor " << descriptor << " was closed";
        ::close(descriptor);
    }
}

// Another program's entry that, asked something, first asks the program
// back (FindWindow of any window) and waits up to three seconds for that
// answer before it gives its own.
class AskingBackEntry {
public:
    explicit AskingBackEntry(const std::string& path)
    {
        m_listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        listening = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::listen(m_listener, 4) == 0;
        std::string back = programlink::internal::OwnEntry();
        m_thread = std::thread([this, back] {
            int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            BYTE request[64];
            ::recv(connection, request, sizeof request, 0);
            int asking = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::copy(back.begin(), back.end(), address.sun_path);
            timeval limit{3, 0};
            ::setsockopt(asking, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            std::vector<BYTE> find(20, 0);
            find[0] = 1;
            BYTE reply[16];
            if (::connect(asking, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::send(asking, find.data(), find.size(), MSG_NOSIGNAL) > 0)
                answeredBack = ::recv(asking, reply, sizeof reply, 0) > 0;
            ::close(asking);
            const BYTE answer[5] = {};
            ::send(connection, answer, sizeof answer, MSG_NOSIGNAL);
            ::close(connection);
        });
    }
    ~AskingBackEntry()
    {
        ::shutdown(m_listener, SHUT_RDWR); // ends an accept still waiting
        m_thread.join();
        ::close(m_listener);
    }
    bool listening = false;
    std::atomic<bool> answeredBack = false;

private:
    int m_listener;
    std::thread m_thread;
};

// Two programs that ask each other at once both get their answers at once,
// though one of them asks while it answers a third.
TEST_F(ProgramLink, AProgramWaitingForAnAnswerAnswersTheProgramItAsks)
{
    AskingBackEntry other(program.LinkDirectory() + "/0-other");
    ASSERT_TRUE(other.listening);
    std::chrono::steady_clock::duration asking{};
    OnShowWindow() = [&] {
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(FindWindow("NOSUCH", nullptr));
        asking = std::chrono::steady_clock::now() - start;
    };
    std::vector<BYTE> hide(20, 0); // ShowWindow(tester, SW_HIDE)
    hide[0] = 5;
    hide[1] = static_cast<BYTE>(tester.value());
    hide[2] = static_cast<BYTE>(tester.value() >> 8);
    RawClient third;
    third.Send(hide);
    EXPECT_EQ(third.AnswerStatus(program), 0);
    EXPECT_TRUE(other.answeredBack) << "asked back while it asked";
    EXPECT_LT(asking, std::chrono::seconds(2));
    EXPECT_FALSE(IsWindowVisible(tester));
}

// An entry being made has a dot name until it listens; one left by a program
// that died before naming it is removed when found, one whose program lives is not.
TEST_F(ProgramLink, AHalfMadeEntryIsRemovedOnceItsProgramHasEnded)
{
    pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    std::string directory = program.LinkDirectory();
    auto bound = [&](const std::string& name) {
        int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = directory + "/" + name;
        std::copy(path.begin(), path.end(), address.sun_path);
        EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << name;
        ::close(socket); // the file stays, with no one listening
        return path;
    };
    std::string abandoned = bound("." + std::to_string(ended) + "-0badf00d");
    std::string beingMade = bound("." + std::to_string(::getpid()) + "-00000001");
    EXPECT_FALSE(FindWindow("NOSUCH", nullptr));
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(beingMade));
    EXPECT_EQ(log, "");
}

TEST_F(ProgramLink, AForkedCopyLeavesTheEntryToItsProgram)
{
    std::string entry = programlink::internal::OwnEntry();
    pid_t child = ::fork();
    if (child == 0) {
        programlink::Open(); // an entry of its own
        bool separate = programlink::internal::OwnEntry() != entry && fs::exists(entry);
        programlink::Close();
        ::_exit(separate ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(entry));
    EXPECT_EQ(FindWindow("LINKTEST", nullptr), tester);
}

TEST(ProgramLinkHarness, EveryProgramATestStartedEndsWithIt)
{
    pid_t process = 0;
    {
        harness::HeadlessProgram program;
        UINT task = WinExec("C:\\VELORA\\LINKPEER.EXE", SW_SHOWNORMAL);
        ASSERT_GE(task, HINSTANCE_ERROR);
        process = programs::ProcessOf(task);
        ASSERT_TRUE(program.PumpUntil([] { return FindWindow("LINKPEER", nullptr) != nullptr; }));
    }
    EXPECT_TRUE(Ended(process));
    EXPECT_EQ(programs::RunningCount(), 0);
}

TEST(ProgramLinkHarnessDeathTest, ATestThatDiesMidwayLeavesNoProgramBehind)
{
    harness::TemporaryDirectory scratch;
    std::string pidFile = scratch.File("LINKPEER.PID");
    // The dead test's orphans come to this process, which collects them.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    EXPECT_EXIT(
        {
            harness::HeadlessProgram program;
            UINT task = WinExec("C:\\VELORA\\LINKPEER.EXE", SW_SHOWNORMAL);
            program.PumpUntil([] { return FindWindow("LINKPEER", nullptr) != nullptr; });
            std::ofstream(pidFile) << programs::ProcessOf(task);
            ::raise(SIGKILL); // as a test killed at its time limit
        },
        testing::KilledBySignal(SIGKILL), "");
    pid_t process = static_cast<pid_t>(std::atol(harness::ReadHostFile(pidFile).c_str()));
    ASSERT_GT(process, 0);
    harness::HeadlessProgram program;
    EXPECT_TRUE(program.PumpUntil([&] { return Ended(process); }));
    ::waitpid(process, nullptr, WNOHANG);
}

} // namespace

namespace {

// This process as a program started minimised, as WinExec hands the command
// over, with a class for its windows.
void StartMinimised()
{
    ::setenv("VELORA_SHOW_COMMAND", "7", 1); // SW_SHOWMINNOACTIVE
    programs::AdoptStartEnvironment();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Main";
    RegisterClass(&wc);
}
HWND make(DWORD style, HWND owner = {})
{
    return CreateWindow("Main", "", style, 10, 10, 200, 150, owner, nullptr, nullptr, nullptr);
}

TEST(StartShowCommand, GoesOnceToTheFirstMainWindowShownTheOrdinaryWay)
{
    harness::HeadlessProgram program;
    StartMinimised();
    HWND captionless = make(WS_POPUP);
    ShowWindow(captionless, SW_SHOWNORMAL);
    HWND main = make(WS_OVERLAPPEDWINDOW);
    HWND owned = make(WS_OVERLAPPEDWINDOW, main);
    ShowWindow(owned, SW_SHOWNORMAL);
    ShowWindow(main, SW_SHOWMAXIMIZED); // a command of its own is kept
    EXPECT_TRUE(IsZoomed(main));
    ShowWindow(main, SW_SHOWNORMAL);
    EXPECT_TRUE(IsIconic(main)) << "the start command, at the first ordinary show";
    HWND second = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_FALSE(IsIconic(second)) << "once only";
    EXPECT_FALSE(IsIconic(captionless));
    EXPECT_FALSE(IsIconic(owned));
}

// A message box put up before the main window exists (a file it could not
// read at start) shows as a box does, where a person can answer it; the
// start command waits for the main window. In a fresh process, as above.
TEST(StartShowCommand, AMessageBoxBeforeTheMainWindowIsShownAsItIs)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            harness::HeadlessProgram program;
            StartMinimised();
            bool boxShownWhole = false;
            program.WhenWindowAppears("Unreadable", [&](HWND box) {
                boxShownWhole = IsWindowVisible(box) && !IsIconic(box);
                PostMessage(box, WM_COMMAND, IDOK, 0);
            });
            int answer = MessageBox({}, "Unreadable", "Unreadable", MB_OK);
            HWND main = make(WS_OVERLAPPEDWINDOW);
            ShowWindow(main, SW_SHOWNORMAL);
            std::exit(answer == IDOK && boxShownWhole && IsIconic(main) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The program passes the start command on to its main window itself: a
// window it shows later the ordinary way (a prompt of its own) is not
// minimised in its place. In a fresh process, the start command being once
// per process.
TEST(StartShowCommand, PassedOnByTheProgramIsSpent)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            harness::HeadlessProgram program;
            StartMinimised();
            HWND main = make(WS_OVERLAPPEDWINDOW);
            HWND prompt = make(WS_OVERLAPPEDWINDOW);
            ShowWindow(main, SW_SHOWMINNOACTIVE);
            ShowWindow(prompt, SW_SHOWNORMAL);
            std::exit(IsIconic(main) && !IsIconic(prompt) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
