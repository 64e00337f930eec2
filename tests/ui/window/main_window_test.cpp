// The main window as a user meets it: what it shows at start, and every row of
// its click table, driven by real mouse clicks on the offscreen window.
#include <QRegularExpression>
#include <QWidget>
#include <atomic>
#include <thread>

#include "platform/utf.h"
#include "tests/fixtures/media_probe.h"
#include "tests/ui/window/main_window_fixture.h"

namespace quillon {
namespace {
namespace fs = std::filesystem;
using testing::MainWindowTest;
using testing::WaitUntil;

const std::u16string END_OF_LIST = u"列表文件转码结束......";

TEST_F(MainWindowTest, StartsBorderlessAtTheLayoutSizeWithItsVersionText) {
    FrameWnd& window = Open();
    EXPECT_EQ(window.GetClientRect(), (UiRect{0, 0, 1000, 700}));
    EXPECT_EQ(window.GetTitle(), u"Quillon");
    EXPECT_EQ(CWindowWnd::FindWindow(u"QuillonMainFrame", u"Quillon"), &window);
    EXPECT_EQ(window.GetStyle() & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0u);
    EXPECT_TRUE(window.GetWidget()->acceptDrops());

    const auto& progress = static_cast<const CProgressUI&>(Control(u"Progress"));
    EXPECT_EQ(progress.GetValue(), 0);
    EXPECT_EQ(progress.GetText(), u"0.0%");
    const std::u16string version = Control(u"app_ver").GetText();
    EXPECT_EQ(version.size(), 38u);
    const QString text = QString::fromStdU16String(version);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^程序版本：0\\.91  build@[A-Z][a-z]{2} [ 0-9]\\d \\d{4}--\\d\\d:\\d\\d:\\d\\d$"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}

TEST_F(MainWindowTest, AddDeleteAndClearActOnTheListedJobs) {
    FrameWnd& window = Open();
    const fs::path a = dir_ / "a.bhd", b = dir_ / "b.bhd", c = dir_ / "c.bhd";
    AddThroughDialog({a, b, c});
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].owner, window.GetHWND());
    EXPECT_EQ(dialogs.openRequests[0].filterPattern, u"*.bhd");
    EXPECT_EQ(Column(0), (std::vector<std::u16string>{Utf8ToUtf16(a.string()), Utf8ToUtf16(b.string()),
                                                      Utf8ToUtf16(c.string())}));
    EXPECT_EQ(Column(1), (std::vector<std::u16string>(3, u"等待")));

    auto& list = static_cast<CListUI&>(Control(u"bhd_list"));
    const UiRect row = list.GetRowRect(1);
    testing::ClickAt(window, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    ASSERT_EQ(list.GetCurSel(), 1);
    Click(u"delete_list_btn");
    EXPECT_EQ(Column(0), (std::vector<std::u16string>{Utf8ToUtf16(a.string()), Utf8ToUtf16(c.string())}));

    Click(u"clear_list_btn");
    EXPECT_EQ(Rows(), 0);
    // A cancelled dialog adds nothing.
    Click(u"add_file_btn");
    EXPECT_EQ(Rows(), 0);
}

TEST_F(MainWindowTest, DroppedRecordingsAreListedAndOtherFilesAreNot) {
    FrameWnd& window = Open();
    DropFiles drop({u"/rec/one.bhd", u"/rec/notes.txt", u"/rec/TWO.BHD"});
    EXPECT_EQ(window.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0), 1);
    EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"/rec/one.bhd", u"/rec/TWO.BHD"}));
    EXPECT_EQ(drop.Count(), 0u) << "the drop is finished";
}

TEST_F(MainWindowTest, ABatchRunsToTheEndWithStatusProgressAndOneEndOfListMessage) {
    Open();
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    dialogs.folderAnswers.push_back(Utf8ToUtf16(out.string()));
    Click(u"save_file_btn");
    EXPECT_EQ(Control(u"save_path_edit").GetText(), Utf8ToUtf16(out.string()) + u"/");

    AddThroughDialog({WriteRecording("first.bhd"), WriteRecording("second.bhd")});
    Click(u"tomp4_btn");
    EXPECT_EQ(Status(0), u"正在转码");
    EXPECT_EQ(Status(1), u"等待");
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.messageBoxes.empty(); }, 60000));
    EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"完成", u"完成"}));
    const auto& progress = static_cast<const CProgressUI&>(Control(u"Progress"));
    EXPECT_EQ(progress.GetValue(), 1000);
    EXPECT_EQ(progress.GetText(), u"100.0%");
    testing::PumpEvents(100);
    EXPECT_EQ(MessageBoxTexts(), std::vector<std::u16string>{END_OF_LIST});
    for (const char* name : {"first.mp4", "second.mp4"}) {
        const fixtures::MediaProbe probe = fixtures::ProbeMedia(out / name);
        EXPECT_EQ(probe.streams.size(), 2u) << name;
        EXPECT_EQ(fixtures::DecodeErrors(out / name), "") << name;
    }

    // Reset makes the finished jobs wait again.
    Click(u"reset_list_btn");
    EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"等待", u"等待"}));
}

// A worker that only records its control, so the test decides when it ends.
struct HeldWorker {
    std::atomic<ConversionControl*> control{nullptr};
    int started = 0;
    WorkerStarter Starter() {
        return [this](ConversionControl* c) {
            ++started;
            control = c;
        };
    }
    void End(JobOutcome outcome) { PostWindowMessage(control.load()->notifyWindow, WM_WORKER_NOTIFY, NOTIFY_JOB_END, outcome); }
};

TEST_F(MainWindowTest, PauseSwapsRunningAndPausedAndStopLeavesTheJobWaiting) {
    HeldWorker worker;
    FrameServices services = Services();
    services.startWorker = worker.Starter();
    Open(std::move(services));
    AddThroughDialog({dir_ / "a.bhd", dir_ / "b.bhd"});
    Click(u"tomp4_btn");
    ASSERT_EQ(worker.started, 1);
    const auto state = [&] { return worker.control.load()->state.load(); };

    struct Step {
        const char16_t* button;
        std::int32_t state;
    };
    for (const Step& step : {Step{u"pause_btn", CONVERSION_PAUSED}, Step{u"pause_btn", CONVERSION_RUNNING},
                             Step{u"pause_btn", CONVERSION_PAUSED}, Step{u"stop_btn", CONVERSION_STOP},
                             Step{u"pause_btn", CONVERSION_STOP}}) {
        Click(step.button);
        EXPECT_EQ(state(), step.state) << Utf16ToUtf8(step.button);
    }
    // A second start while the worker runs starts nothing.
    Click(u"tomp4_btn");
    EXPECT_EQ(worker.started, 1);

    worker.End(JOB_OUTCOME_STOPPED);
    ASSERT_TRUE(WaitUntil([&] { return Status(0) == u"等待"; }));
    testing::PumpEvents(50);
    EXPECT_EQ(worker.started, 1) << "a stopped job does not start the next";
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(MainWindowTest, MinimiseButtonMinimisesTheWindow) {
    FrameWnd& window = Open();
    Click(u"minbtn");
    EXPECT_TRUE(WaitUntil([&] { return window.IsIconic(); }));
}

TEST_F(MainWindowTest, OnlyClicksOnTheTablesButtonsAct) {
    FrameWnd& window = Open();
    AddThroughDialog({dir_ / "a.bhd"});
    // A notification that is not a click, from a button of the table.
    TNotifyUI init;
    init.sType = u"windowinit";
    init.pSender = &Control(u"clear_list_btn");
    window.Notify(init);
    // Clicks on controls that are in no table.
    TNotifyUI other;
    other.sType = u"click";
    other.pSender = &Control(u"Progress");
    window.Notify(other);
    testing::ClickControl(window, Control(u"app_ver"));
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_FALSE(testing::TakeQuitRequest());
}

}  // namespace
}  // namespace quillon
