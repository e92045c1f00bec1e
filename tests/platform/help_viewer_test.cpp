// The help viewer behind WinHelp: opening the index beside its owner, following links and going
// back by keys and by the mouse, scrolling, the keyword page, HELP_CONTEXT and HELP_QUIT, and a
// missing or damaged file said in a message box; a few real key presses through the Qt host.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <unistd.h>

#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/help/help.h"
#include "platform/help/help_testing.h"
#include "platform/host/host_testing.h"
#include "platform/user/user_testing.h"
#include "tools/help_compiler.h"

namespace {

std::string LongTopic() {
    std::string text = "@topic long A long topic\n@context 42\n";
    for (int i = 0; i < 40; ++i)
        text += "Paragraph " + std::to_string(i) + " says a few words about the sky.\n\n";
    return text + "At the end, [[home|index]].\n";
}

std::string WriteHelpFile(const std::string& name, const std::string& extra = {}) {
    helpc::Result r = helpc::Compile(
        {{"t.help", "@topic index Index\n@keywords second word\n"
                    "Go to [[the second|second]] or [[the long one|long]].\n\n"
                    "@topic second The second\n@context 7\nBack to [[the index|index]].\n\n" +
                        LongTopic() + extra}});
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    std::string path = testing::TempDir() + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << r.bytes;
    return path;
}

class HelpViewerTest : public testing::Test {
  protected:
    void SetUp() override {
        ResetWindowManagerForTesting();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "HELPOWNERTEST";
        ASSERT_TRUE(RegisterClass(&wc));
        owner_ = CreateWindow("HELPOWNERTEST", "Owner", WS_OVERLAPPEDWINDOW, 40, 40, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        ShowWindow(owner_, SW_SHOW);
        path_ = WriteHelpFile("viewer.hlp");
        SetMessageBoxAnswerForTesting([](const MessageBoxRequest&) { return IDOK; });
    }
    void TearDown() override {
        ResetWindowManagerForTesting();
        std::remove(path_.c_str());
    }

    HWND Open(UINT command = HELP_INDEX, DWORD data = 0) {
        EXPECT_TRUE(WinHelp(owner_, path_.c_str(), command, data));
        DispatchPendingMessages();
        HWND viewer = FindHelpViewerForTesting(owner_);
        EXPECT_NE(viewer, nullptr);
        return viewer;
    }
    static void Key(HWND viewer, int vk, UINT message = WM_KEYDOWN) {
        SendMessage(viewer, message, WPARAM(vk), 1);
        DispatchPendingMessages();
    }
    static void Click(HWND viewer, const RECT& r) {
        LPARAM at = MAKELPARAM(WORD((r.left + r.right) / 2), WORD((r.top + r.bottom) / 2));
        SendMessage(viewer, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(viewer, WM_LBUTTONUP, 0, at);
        DispatchPendingMessages();
    }
    static HelpViewerSnapshot State(HWND viewer) { return HelpViewerStateForTesting(viewer); }

    HWND owner_ = nullptr;
    std::string path_;
};

TEST_F(HelpViewerTest, OpensTheIndexBesideItsOwner) {
    HWND viewer = Open();
    HelpViewerSnapshot s = State(viewer);
    EXPECT_EQ(s.topicId, "index");
    EXPECT_EQ(s.links, 2);
    EXPECT_FALSE(s.canGoBack);
    EXPECT_EQ(GetWindow(viewer, GW_OWNER), owner_);
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_TRUE(IsWindowEnabled(owner_)); // the owner stays usable: the viewer is not modal
    EXPECT_EQ(GetFocus(), viewer);
    char title[64] = {};
    GetWindowText(viewer, title, sizeof title);
    EXPECT_STREQ(title, "Help: Index");
    EXPECT_TRUE(TakeMessageBoxRequestsForTesting().empty());
    // Its page, links and buttons are drawn in the sixteen colours of the screen.
    {
        const std::set<std::uint32_t> vga = {
            0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        const Framebuffer shown = CaptureClientArea(viewer);
        std::set<std::uint32_t> beyond;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!vga.count(shown.pixel(x, y)))
                    beyond.insert(shown.pixel(x, y));
        EXPECT_TRUE(beyond.empty())
            << beyond.size() << " colours beyond the sixteen, one " << std::hex << *beyond.begin();
    }

    // Asking again brings the same window back to the index.
    Key(viewer, VK_TAB);
    Key(viewer, VK_RETURN);
    EXPECT_EQ(State(viewer).topicId, "second");
    EXPECT_EQ(Open(), viewer);
    EXPECT_EQ(State(viewer).topicId, "index");
    EXPECT_TRUE(State(viewer).canGoBack);
}

TEST_F(HelpViewerTest, TabAndEnterFollowALinkAndBackspaceOrAltLeftGoBack) {
    HWND viewer = Open();
    Key(viewer, VK_TAB);
    EXPECT_EQ(State(viewer).focus, 0);
    Key(viewer, VK_TAB);
    EXPECT_EQ(State(viewer).focus, 1);
    Key(viewer, VK_RETURN);
    EXPECT_EQ(State(viewer).topicId, "long");
    EXPECT_EQ(State(viewer).focus, -1);
    Key(viewer, VK_BACK);
    EXPECT_EQ(State(viewer).topicId, "index");
    EXPECT_FALSE(State(viewer).canGoBack);

    Key(viewer, VK_TAB);
    Key(viewer, VK_RETURN);
    EXPECT_EQ(State(viewer).topicId, "second");
    Key(viewer, VK_LEFT, WM_SYSKEYDOWN); // Alt+Left
    EXPECT_EQ(State(viewer).topicId, "index");
    Key(viewer, VK_BACK); // nothing to go back to: it stays
    EXPECT_EQ(State(viewer).topicId, "index");
}

TEST_F(HelpViewerTest, TabCyclesThroughTheLinksAndTheEnabledButtons) {
    HWND viewer = Open();
    // Two links, then Index and Keywords: Back is disabled with nothing to go back to.
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        Key(viewer, VK_TAB);
        order.push_back(State(viewer).focus);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4, 0}));
    SetKeyStateForTesting(VK_SHIFT, true);
    Key(viewer, VK_TAB);
    EXPECT_EQ(State(viewer).focus, 4); // Shift+Tab goes back round
    SetKeyStateForTesting(VK_SHIFT, false);
    Key(viewer, VK_RETURN); // the Keywords button
    HelpViewerSnapshot s = State(viewer);
    EXPECT_EQ(s.topicId, "");
    EXPECT_EQ(s.title, "Keywords");
    EXPECT_EQ(s.links, 1);
    Key(viewer, VK_TAB);
    Key(viewer, VK_RETURN); // the keyword leads to its topic
    EXPECT_EQ(State(viewer).topicId, "index");
}

TEST_F(HelpViewerTest, TheMouseFollowsLinksAndPressesButtons) {
    HWND viewer = Open();
    Click(viewer, State(viewer).linkRects.at(0));
    EXPECT_EQ(State(viewer).topicId, "second");
    Click(viewer, State(viewer).backButton);
    EXPECT_EQ(State(viewer).topicId, "index");
    Click(viewer, State(viewer).keywordsButton);
    EXPECT_EQ(State(viewer).title, "Keywords");
    Click(viewer, State(viewer).indexButton);
    EXPECT_EQ(State(viewer).topicId, "index");

    // Pressed on a link and let go elsewhere: nothing happens.
    RECT link = State(viewer).linkRects.at(0);
    SendMessage(viewer, WM_LBUTTONDOWN, MK_LBUTTON,
                MAKELPARAM(WORD(link.left + 2), WORD(link.top + 2)));
    SendMessage(viewer, WM_LBUTTONUP, 0, MAKELPARAM(300, 400));
    EXPECT_EQ(State(viewer).topicId, "index");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HelpViewerTest, ALongTopicScrollsAndKeepsTheFocusedLinkInView) {
    HWND viewer = Open(HELP_CONTEXT, 42);
    HelpViewerSnapshot s = State(viewer);
    ASSERT_EQ(s.topicId, "long");
    ASSERT_GT(s.maxScroll, 0);
    EXPECT_EQ(s.scroll, 0);
    Key(viewer, VK_DOWN);
    int line = State(viewer).scroll;
    EXPECT_GT(line, 0);
    Key(viewer, VK_NEXT);
    EXPECT_GT(State(viewer).scroll, line * 3);
    Key(viewer, VK_END);
    EXPECT_EQ(State(viewer).scroll, s.maxScroll);
    EXPECT_EQ(GetScrollPos(viewer, SB_VERT), s.maxScroll);
    Key(viewer, VK_HOME);
    EXPECT_EQ(State(viewer).scroll, 0);
    SendMessage(viewer, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(30, 0));
    EXPECT_EQ(State(viewer).scroll, 30);

    Key(viewer, VK_HOME);
    Key(viewer, VK_TAB); // the one link, at the very end
    RECT client;
    GetClientRect(viewer, &client);
    RECT link = State(viewer).linkRects.at(0);
    EXPECT_GT(State(viewer).scroll, 0);
    EXPECT_GE(link.top, 34);
    EXPECT_LE(link.bottom, client.bottom);

    // Back returns to the long topic, scrolled as it was.
    Key(viewer, VK_RETURN);
    EXPECT_EQ(State(viewer).topicId, "index");
    Key(viewer, VK_BACK);
    EXPECT_EQ(State(viewer).topicId, "long");
    EXPECT_GT(State(viewer).scroll, 0);
}

TEST_F(HelpViewerTest, EscapeClosesAndTheOwnerTakesItsViewerWithIt) {
    HWND viewer = Open();
    Key(viewer, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_EQ(FindHelpViewerForTesting(owner_), nullptr);

    viewer = Open();
    DestroyWindow(owner_);
    EXPECT_FALSE(IsWindow(viewer));
}

TEST_F(HelpViewerTest, DeletesEveryDrawingObjectItMade) {
    std::size_t before = CountGdiObjectsForTesting();
    HWND viewer = Open();
    Key(viewer, VK_TAB);
    Key(viewer, VK_RETURN);
    UpdateWindow(viewer);
    EXPECT_GT(CountGdiObjectsForTesting(), before);
    Key(viewer, VK_ESCAPE);
    EXPECT_EQ(CountGdiObjectsForTesting(), before);
}

TEST_F(HelpViewerTest, ContextOpensATopicByNumberAndQuitCloses) {
    HWND viewer = Open(HELP_CONTEXT, 7);
    EXPECT_EQ(State(viewer).topicId, "second");
    EXPECT_FALSE(WinHelp(owner_, path_.c_str(), HELP_CONTEXT, 999));
    auto boxes = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The help file " + path_ + " has no topic number 999.");
    EXPECT_EQ(State(viewer).topicId, "second");

    EXPECT_TRUE(WinHelp(owner_, path_.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_FALSE(WinHelp(owner_, path_.c_str(), 99, 0)); // a command it does not know
}

struct BadFile {
    const char* name;
    const char* bytes; // nullptr: no file at all
    const char* says;
};

class HelpViewerBadFile : public HelpViewerTest, public testing::WithParamInterface<BadFile> {};

TEST_P(HelpViewerBadFile, IsSaidInAMessageBoxAndOpensNothing) {
    std::string path =
        testing::TempDir() + std::to_string(getpid()) + "-bad-" + GetParam().name + ".hlp";
    std::remove(path.c_str());
    if (GetParam().bytes) {
        std::string bytes = GetParam().bytes;
        if (bytes == "pipe" || bytes == "folder") { // F1 must not hang on a pipe
            ASSERT_EQ(bytes == "pipe" ? mkfifo(path.c_str(), 0600) : mkdir(path.c_str(), 0700), 0);
            bytes.clear();
        } else if (bytes == "damaged") {
            std::ifstream in(path_, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            bytes[bytes.size() - 5] ^= 0x55;
        }
        if (!bytes.empty())
            std::ofstream(path, std::ios::binary) << bytes;
    }
    EXPECT_FALSE(WinHelp(owner_, path.c_str(), HELP_INDEX, 0));
    DispatchPendingMessages();
    EXPECT_EQ(FindHelpViewerForTesting(owner_), nullptr);
    auto boxes = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, owner_);
    EXPECT_EQ(boxes[0].caption, "Help");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_NE(boxes[0].text.find("The help file " + path), std::string::npos) << boxes[0].text;
    std::string says = GetParam().says;
    // The host's reason is in the user's language.
    if (std::size_t at = says.find("No such file or directory"); at != std::string::npos)
        says.replace(at, std::strlen("No such file or directory"), std::strerror(ENOENT));
    EXPECT_NE(boxes[0].text.find(says), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(IsWindowEnabled(owner_));
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpViewerBadFile,
    testing::Values(BadFile{"Missing", nullptr, "cannot be opened: No such file or directory"},
                    BadFile{"Damaged", "damaged", "its contents are damaged"},
                    BadFile{"NotAHelpFile", "Just some text.", "it is no help file"},
                    BadFile{"Pipe", "pipe", "cannot be opened: it is not a regular file"},
                    BadFile{"Folder", "folder", "cannot be opened: it is a folder"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(HelpPath, RelativeNamesAreTakenFromTheProgramsFolder) {
    EXPECT_EQ(ResolveHelpPath("noxtel.hlp", "/opt/noxtel"), "/opt/noxtel/noxtel.hlp");
    EXPECT_EQ(ResolveHelpPath("help/x.hlp", "/opt/noxtel/"), "/opt/noxtel/help/x.hlp");
    EXPECT_EQ(ResolveHelpPath("/tmp/x.hlp", "/opt/noxtel"), "/tmp/x.hlp");
    {
        // An installed program's NOXTEL.HLP answers for "noxtel.hlp".
        char pattern[] = "/tmp/noxtel-helpcase-XXXXXX";
        std::string installed = mkdtemp(pattern);
        std::ofstream(installed + "/NOXTEL.HLP") << "x";
        EXPECT_EQ(ResolveHelpPath("noxtel.hlp", installed), installed + "/NOXTEL.HLP");
        std::filesystem::remove_all(installed);
    }
    std::string folder = ProgramFolder();
    EXPECT_EQ(folder, TEST_PROGRAM_FOLDER);
}

TEST_F(HelpViewerTest, ARelativeNameIsLookedForBesideTheProgram) {
    EXPECT_FALSE(WinHelp(owner_, "no-such-help.hlp", HELP_INDEX, 0));
    auto boxes = TakeMessageBoxRequestsForTesting();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(ProgramFolder() + "/no-such-help.hlp"), std::string::npos)
        << boxes[0].text;
}

// Real key presses through the Qt host reach the viewer, not its owner.
TEST_F(HelpViewerTest, RealKeysDriveTheViewer) {
    HWND viewer = Open();
    DispatchPendingMessages(); // its surface shows once the window manager is idle
    QWidget* client = HostSurfaceWidget(viewer);
    ASSERT_NE(client, nullptr);
    QTest::keyClick(client, Qt::Key_Tab);
    DispatchPendingMessages();
    EXPECT_EQ(State(viewer).focus, 0);
    QTest::keyClick(client, Qt::Key_Return);
    DispatchPendingMessages();
    EXPECT_EQ(State(viewer).topicId, "second");
    QTest::keyClick(client, Qt::Key_Backspace);
    DispatchPendingMessages();
    EXPECT_EQ(State(viewer).topicId, "index");
    QTest::keyClick(client, Qt::Key_Backtab, Qt::ShiftModifier);
    DispatchPendingMessages();
    EXPECT_EQ(State(viewer).focus, 4); // the Keywords button, last of the stops
    QTest::keyClick(client, Qt::Key_K, Qt::AltModifier);
    DispatchPendingMessages();
    EXPECT_EQ(State(viewer).title, "Keywords");
    QTest::keyClick(client, Qt::Key_I, Qt::AltModifier);
    DispatchPendingMessages();
    EXPECT_EQ(State(viewer).topicId, "index");
    QTest::keyClick(client, Qt::Key_Escape);
    DispatchPendingMessages();
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_TRUE(IsWindow(owner_));
}

} // namespace
