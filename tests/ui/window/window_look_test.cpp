// The windows' looks, pixel for pixel: the main window with rows in every
// state, hover, press and focus marks, the about window, and the main window
// at a device pixel ratio of 2, each compared with a picture kept beside this
// test. A change of how the toolkit paints shows here as the pixels it moved.
// The pictures hold for the fonts scripts/install-deps.sh installs. With
// QUILLON_WRITE_LOOKS=FOLDER they are written there instead, for a change of
// the look that is meant.
#include <QDir>
#include <QImage>
#include <QTextBrowser>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "tests/ui/window/main_window_fixture.h"
#include "ui/about/about_dlg.h"

namespace quillon {
namespace {
using testing::MainWindowTest;

// The build time changes with every build; the look is what is compared.
constexpr char16_t FIXED_VERSION[] = u"程序版本：0.91  build@Jan  1 2027--00:00:00";

class WindowLook : public MainWindowTest {
protected:
    void TearDown() override {
        // The job the test left running ends as a stopped one, so the window need not wait for it.
        if (FrameWnd* window = Window()) window->SendMessage(WM_WORKER_NOTIFY, NOTIFY_JOB_END, JOB_OUTCOME_STOPPED);
        MainWindowTest::TearDown();
    }

    FrameWnd& OpenWithJobs() {
        FrameServices services = Services();
        services.startWorker = [](ConversionControl*) {};  // the test ends the jobs itself
        FrameWnd& window = Open(std::move(services));
        Control(u"app_ver").SetText(FIXED_VERSION);
        dialogs.folderAnswers.push_back(u"/srv/录像 2026");
        Click(u"save_file_btn");
        DropFiles drop({u"/rec/done.bhd", u"/rec/失败的录像.bhd",
                        u"/home/someone/录像 2026/a folder with a rather long name/and another one below it/"
                        u"the recording of a long afternoon.bhd",
                        u"/rec/waiting one.bhd", u"/rec/waiting two.bhd"});
        window.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
        Click(u"tomp4_btn");
        window.SendMessage(WM_WORKER_NOTIFY, NOTIFY_JOB_END, JOB_OUTCOME_FINISHED);
        window.SendMessage(WM_WORKER_NOTIFY, NOTIFY_JOB_END, JOB_OUTCOME_FAILED);
        window.SendMessage(WM_WORKER_NOTIFY, NOTIFY_PROGRESS, 455);
        static_cast<CListUI&>(Control(u"bhd_list")).SelectItem(3);
        return window;
    }

    void ExpectLook(const QImage& shot, const char* name) {
        const QString file = QStringLiteral("%1.png").arg(QString::fromUtf8(name));
        if (const char* folder = std::getenv("QUILLON_WRITE_LOOKS")) {
            ASSERT_TRUE(shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(file)));
            return;
        }
        QImage expected(QDir(QStringLiteral(QUILLON_LOOKS_DIR)).filePath(file));
        ASSERT_FALSE(expected.isNull()) << name;
        const QImage actual = shot.convertToFormat(QImage::Format_ARGB32);
        expected = expected.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(actual.size(), expected.size()) << name;
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
                if (differing++ == 0) first = QPoint(x, y);
            }
        }
        if (differing > 0) {
            const QString kept = QDir(QDir::tempPath()).filePath(QStringLiteral("quillon-look-") + file);
            actual.save(kept);
            ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at " << first.x() << ","
                          << first.y() << "; the window as painted now: " << kept.toStdString();
        }
    }
};

using HiDpiLook = WindowLook;

TEST_F(WindowLook, MainWindowWithRowsInEveryStateAndAHoveredButton) {
    FrameWnd& window = OpenWithJobs();
    ASSERT_EQ(Column(1), (std::vector<std::u16string>{u"完成", u"转码失败", u"正在转码", u"等待", u"等待"}));
    testing::HoverControl(window, Control(u"add_file_btn"));
    ExpectLook(RenderWindow(window), "main_rows_hover");
}

TEST_F(WindowLook, MainWindowWithAHoveredRowAndAPressedButton) {
    FrameWnd& window = OpenWithJobs();
    auto& list = static_cast<CListUI&>(Control(u"bhd_list"));
    const UiRect row = list.GetRowRect(4);
    testing::MoveMouse(window, {row.left + 40, (row.top + row.bottom) / 2});
    ExpectLook(RenderWindow(window), "main_row_hover");
    testing::PressMouse(window, testing::CentreOf(Control(u"reset_list_btn")));
    ExpectLook(RenderWindow(window), "main_pressed");
    testing::ReleaseMouse(window, {500, 20});
}

TEST_F(WindowLook, MainWindowWithTheFocusMarkOnTheListAndOnAButton) {
    FrameWnd& window = OpenWithJobs();
    for (CControlUI* focus = nullptr; focus != &Control(u"bhd_list");) {
        testing::PressKey(window, Qt::Key_Tab);
        focus = window.PaintManager().GetFocus();
        ASSERT_NE(focus, nullptr);
    }
    ExpectLook(RenderWindow(window), "main_focus_list");
    testing::PressKey(window, Qt::Key_Tab);
    ASSERT_NE(window.PaintManager().GetFocus(), &Control(u"bhd_list"));
    ExpectLook(RenderWindow(window), "main_focus_next");
}

TEST_F(WindowLook, AboutWindow) {
    FrameWnd& window = OpenWithJobs();
    bool shot = false;
    testing::RunSoon([&] {
        CWindowWnd* about = CWindowWnd::FindWindow(u"UIAboutFrame");
        ASSERT_NE(about, nullptr);
        // The page cannot be fetched here; the picture is taken once the view says so.
        const auto* page = QtWidgetOf(*about)->findChild<QTextBrowser*>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(testing::WaitUntil([&] { return !page->toPlainText().isEmpty(); }, 30000));
        ExpectLook(RenderWindow(*about), "about");
        testing::HoverControl(*about, *static_cast<CAboutDlg*>(about)->PaintManager().FindControl(u"closebtn"));
        ExpectLook(RenderWindow(*about), "about_hover");
        shot = true;
        about->Close(ABOUT_CLOSE_CODE);
    });
    ShowAboutWindow(window);
    EXPECT_TRUE(shot);
}

TEST_F(HiDpiLook, MainWindowLooksTheSameAtTwiceTheResolution) {
    FrameWnd& window = OpenWithJobs();
    ASSERT_EQ(QtWidgetOf(window)->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    testing::HoverControl(window, Control(u"tomp4_btn"));
    ExpectLook(RenderWindow(window), "main_rows_hidpi");
}

}  // namespace
}  // namespace quillon
