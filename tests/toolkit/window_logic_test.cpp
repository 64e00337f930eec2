// The windows' logic of the toolkit's core, over a host whose windows only keep
// their geometry: where CenterWindow puts a window and what size it leaves it,
// and the order of creation and destruction messages. Every host inherits both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/support/fake_host.h"
#include "tests/toolkit/support/recording_canvas.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {
namespace {
// A style with neither caption nor sizing frame.
constexpr std::uint32_t FRAMELESS = 0;

// Writes its lifecycle messages as "name message" into a log that several windows can share, so
// one vector shows their order relative to each other. It answers the creation, destruction and
// size limit messages itself and leaves the rest to the base class.
class LoggedWindow : public CWindowWnd {
public:
    LoggedWindow(std::vector<std::string>& log, std::string name, UiSize minimum = {}, bool failCreate = false)
        : m_log(log), m_name(std::move(name)), m_minimum(minimum), m_failCreate(failCreate) {}
    const char16_t* GetWindowClassName() const override { return u"LoggedWindow"; }
    LRESULT HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_CREATE:
            m_log.push_back(m_name + " create");
            // A result of -1 from WM_CREATE refuses the window, and Create then returns NO_WINDOW.
            return m_failCreate ? -1 : 0;
        case WM_DESTROY:
            m_log.push_back(m_name + " destroy");
            return 0;
        case WM_NCDESTROY:
            m_log.push_back(m_name + " ncdestroy");
            return 0;
        case WM_GETMINMAXINFO:
            // lParam carries a pointer to the sender's structure. Just the minimum tracking size
            // is overwritten, so the other limits stay as the sender filled them.
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {m_minimum.cx, m_minimum.cy};
            return 0;
        default:
            return CWindowWnd::HandleMessage(message, wParam, lParam);
        }
    }
    // Does not free the object, since the tests keep these windows on the stack.
    void OnFinalMessage(WindowHandle) override { m_log.push_back(m_name + " final"); }

private:
    // Held by reference, so the vector must be declared before the window and outlive it.
    std::vector<std::string>& m_log;
    std::string m_name;
    UiSize m_minimum;
    bool m_failCreate;
};

// The expected positions lie one pixel before the exact centre: 1920 / 2 - 1000 / 2 = 460 becomes
// 459, and 1040 / 2 - 700 / 2 = 170 becomes 169. In the framed case the frame adds 8 columns and
// 31 rows, so 569 client rows fill the 600 available and the left edge is 640 - 1008 / 2 - 1 =
// 135. A top above the area is raised to its edge: 650 rows in 600 give 300 - 325 - 1 = -26, which
// becomes 0.
TEST(WindowLogic, CenterWindowFitsTheWorkAreaAndKeepsTheCaptionOnIt) {
    const struct Case {
        const char* name;
        UiRect workArea;
        std::uint32_t style;
        UiSize client;
        UiSize minimum;
        UiSize fittedClient;
        UiPoint frameAt;
    } cases[] = {
        {"fits: centred", {0, 0, 1920, 1040}, FRAMELESS, {1000, 700}, {}, {1000, 700}, {459, 169}},
        {"a second screen to the right", {1920, 0, 3840, 1080}, FRAMELESS, {1000, 700}, {}, {1000, 700}, {2379, 189}},
        {"too high: shrunk to the area", {0, 0, 1280, 600}, FRAMELESS, {1000, 700}, {800, 600}, {1000, 600}, {139, 0}},
        {"never below the minimum; the top stays in view", {0, 0, 1280, 600}, FRAMELESS, {1000, 700}, {800, 650},
         {1000, 650}, {139, 0}},
        {"a frame counts", {0, 0, 1280, 600}, WS_OVERLAPPEDWINDOW, {1000, 700}, {}, {1000, 569}, {135, 0}},
        {"a work area below a top panel", {0, 40, 1920, 1080}, FRAMELESS, {1000, 700}, {}, {1000, 700}, {459, 209}},
    };
    for (const Case& c : cases) {
        testing::FakeHost host;
        host.workArea = c.workArea;
        std::vector<std::string> log;
        LoggedWindow window(log, "w", c.minimum);
        ASSERT_NE(window.Create(NO_WINDOW, u"w", c.style, 0, 0, 0, c.client.cx, c.client.cy), NO_WINDOW) << c.name;
        window.CenterWindow();
        const UiRect client = window.GetClientRect();
        EXPECT_EQ(client.Width(), c.fittedClient.cx) << c.name;
        EXPECT_EQ(client.Height(), c.fittedClient.cy) << c.name;
        const UiRect frame = window.GetWindowRect();
        EXPECT_EQ((UiPoint{frame.left, frame.top}), c.frameAt) << c.name;
    }
}

TEST(WindowLogic, AnOwnedWindowIsCentredOverItsVisibleOwner) {
    testing::FakeHost host;
    std::vector<std::string> log;
    LoggedWindow owner(log, "owner");
    // The owner's centre is (500, 400). FRAMELESS lacks WS_VISIBLE, so the owner stays hidden
    // until ShowWindow.
    owner.Create(NO_WINDOW, u"owner", FRAMELESS, 0, 100, 100, 800, 600);
    LoggedWindow owned(log, "owned");
    owned.Create(owner, u"owned", FRAMELESS, 0, 0, 0, 400, 300);
    owned.CenterWindow();
    EXPECT_EQ(owned.GetWindowRect(), (UiRect{759, 369, 1159, 669})) << "the owner is hidden: the screen's centre";
    owner.ShowWindow();
    owned.CenterWindow();
    // Half the owned window's size and one pixel are taken from the owner's centre: 500 - 200 - 1
    // = 299 and 400 - 150 - 1 = 249.
    EXPECT_EQ(owned.GetWindowRect(), (UiRect{299, 249, 699, 549}));
}

TEST(WindowLogic, CreationAndDestructionMessagesComeInTheSystemsOrder) {
    testing::FakeHost host;
    {
        // The host adds "realize" to this same log when it makes the system's window, so its
        // absence below proves that a refused creation never got that far.
        std::vector<std::string>& log = host.log;
        LoggedWindow refused(log, "refused", {}, true);
        EXPECT_EQ(refused.Create(NO_WINDOW, u"refused", FRAMELESS, 0), NO_WINDOW);
        EXPECT_EQ(log, (std::vector<std::string>{"refused create", "refused destroy", "refused ncdestroy",
                                                 "refused final"}))
            << "a refused creation takes the window down before it is ever made";
    }
    host.log.clear();
    LoggedWindow owner(host.log, "owner");
    const WindowHandle handle = owner.Create(NO_WINDOW, u"owner", FRAMELESS, 0);
    LoggedWindow owned(host.log, "owned");
    owned.Create(owner, u"owned", FRAMELESS, 0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"owner create", "realize", "owned create", "realize"}))
        << "the system's window is made once WM_CREATE settled the style";
    EXPECT_EQ(CWindowWnd::FromHandle(handle), &owner);

    // Drops the creation entries, so the comparison below sees the destruction alone.
    host.log.clear();
    owner.DestroyWindow();
    EXPECT_EQ(host.log, (std::vector<std::string>{"owned destroy", "owned ncdestroy", "owned final", "owner destroy",
                                                  "owner ncdestroy", "owner final"}))
        << "owned windows go first";
    EXPECT_EQ(CWindowWnd::FromHandle(handle), nullptr);
    EXPECT_FALSE(PostWindowMessage(handle, WM_CLOSE, 0, 0)) << "a gone window takes no messages";
}

}  // namespace
}  // namespace quillon
