// The main window as a user meets it: what it shows at start, and every row of
// its click table, driven by real mouse clicks on the offscreen window.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>
#include <atomic>
#include <clocale>
#include <thread>
#include <utility>

#include "platform/utf.h"
#include "tests/fixtures/media_probe.h"
#include "tests/ui/window/main_window_fixture.h"
#include "toolkit/hosts/qt/qt_text.h"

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
    // Qt delivers drag and drop events only to widgets that accept drops, so the drop tests below
    // depend on this flag.
    EXPECT_TRUE(QtWidgetOf(window)->acceptDrops());

    const auto& progress = static_cast<const CProgressUI&>(Control(u"Progress"));
    EXPECT_EQ(progress.GetValue(), 0);
    EXPECT_EQ(progress.GetText(), u"0.0%");
    const std::u16string version = Control(u"app_ver").GetText();
    // The count is in UTF-16 units: 5 for the label with its full-width colon, 4 for "0.91", 2
    // spaces, 6 for "build@", 11 for the date, 2 for "--" and 8 for the time, 38 in all.
    EXPECT_EQ(version.size(), 38u);
    const QString text = QString::fromStdU16String(version);
    // The day may start with a space, as in "Jan  5 2024", which is how the compiler's __DATE__
    // pads a single digit; the date therefore stays 11 units wide.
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
    // Clicking the middle of three rows tells deletion of the selected job apart from deletion of
    // the first or the last one.
    const UiRect row = list.GetRowRect(1);
    testing::ClickAt(window, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    ASSERT_EQ(list.GetCurSel(), 1);
    Click(u"delete_list_btn");
    EXPECT_EQ(Column(0), (std::vector<std::u16string>{Utf8ToUtf16(a.string()), Utf8ToUtf16(c.string())}));

    Click(u"clear_list_btn");
    EXPECT_EQ(Rows(), 0);
    // A cancelled dialog adds nothing.
    Click(u"add_file_btn");
    // No answer was queued for this second dialog, and the scripted double treats that as a
    // cancel.
    EXPECT_EQ(Rows(), 0);
}

TEST_F(MainWindowTest, DroppedRecordingsAreListedAndOtherFilesAreNot) {
    FrameWnd& window = Open();
    // The upper-case name shows that the extension is matched without regard to case, and the
    // expected column shows that the order of the drop is kept.
    DropFiles drop({u"/rec/one.bhd", u"/rec/notes.txt", u"/rec/TWO.BHD"});
    // The message carries only the address of the local drop object. Sending it, rather than
    // posting it, has the window handle it before the call returns, while the object is still
    // alive.
    EXPECT_EQ(window.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0), 1);
    EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"/rec/one.bhd", u"/rec/TWO.BHD"}));
    EXPECT_EQ(drop.Count(), 0u) << "the drop is finished";
}

TEST_F(MainWindowTest, ABatchRunsToTheEndWithStatusProgressAndOneEndOfListMessage) {
    Open();
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    // The answer has to be queued before the click, because the click opens the folder dialog and
    // takes the answer at once.
    dialogs.folderAnswers.push_back(Utf8ToUtf16(out.string()));
    Click(u"save_file_btn");
    // The field holds the chosen folder with a separator added at its end.
    EXPECT_EQ(Control(u"save_path_edit").GetText(), Utf8ToUtf16(out.string()) + u"/");

    // These must be real recordings, since the outputs are probed and decoded below.
    AddThroughDialog({WriteRecording("first.bhd"), WriteRecording("second.bhd")});
    Click(u"tomp4_btn");
    // The first row changes during the click itself, while the second stays waiting: starting the
    // list starts one job, not all of them.
    EXPECT_EQ(Status(0), u"正在转码");
    EXPECT_EQ(Status(1), u"等待");
    // The end-of-list message box is the sign that the whole batch is over; the double records it
    // instead of blocking on a user.
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.messageBoxes.empty(); }, 60000));
    EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"完成", u"完成"}));
    const auto& progress = static_cast<const CProgressUI&>(Control(u"Progress"));
    // Progress counts in thousandths, so 1000 is shown as 100.0%.
    EXPECT_EQ(progress.GetValue(), 1000);
    EXPECT_EQ(progress.GetText(), u"100.0%");
    // Handling events a little longer gives a second end-of-list message time to arrive, so that
    // the exact comparison below would catch it.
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

// QApplication takes LC_NUMERIC from the user's locale; the bar still shows a point.
TEST_F(MainWindowTest, ProgressShowsADecimalPointUnderACommaLocale) {
    FrameWnd& window = Open();
    // The name is copied into a string because later setlocale calls may overwrite the buffer that
    // this pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        // A locale that is not installed yields null and leaves the current one unchanged, so the
        // loop can simply try the next name.
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    ASSERT_NE(comma, nullptr) << "no comma-decimal locale is installed (Debian: locales-all)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // The values are thousandths: 455 gives 45.5%, 5 needs a leading zero to give 0.5%, and 1000
    // has two more digits before the point.
    for (const auto& [permille, text] : {std::pair{455, u"45.5%"}, std::pair{5, u"0.5%"}, std::pair{1000, u"100.0%"}}) {
        window.SendMessage(WM_WORKER_NOTIFY, NOTIFY_PROGRESS, permille);
        EXPECT_EQ(Control(u"Progress").GetText(), text) << comma;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST_F(MainWindowTest, LongPathsKeepTheirFileNameAndShowWholeOnHover) {
    FrameWnd& window = Open();
    // The loop adds 29 units at a time to these 11 and stops at 417. With the 27 units of the name
    // the path has 444, too wide for the cell but still within the 511 units that a job can hold.
    std::u16string deep = u"/recordings";
    while (deep.size() < 400) deep += u"/2015-10-19 camera front door";
    // The name looks like markup on purpose: Qt tool tips render text that resembles rich text, so
    // an unescaped path would not be shown as written.
    const std::u16string name = u"/<img src=x> & <i>night.bhd";
    DropFiles drop({deep + name, u"/r/short.bhd"});
    window.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
    auto& list = static_cast<CListUI&>(Control(u"bhd_list"));
    ASSERT_EQ(Rows(), 2);
    // Hovering a row shows its whole path, as written.
    const auto rowCentre = [&](int row) {
        const UiRect rect = list.GetRowRect(row);
        return UiPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    };
    EXPECT_EQ(testing::HoverToolTip(window, rowCentre(0)), QString::fromStdU16String(deep + name));
    EXPECT_EQ(testing::HoverToolTip(window, rowCentre(1)), QStringLiteral("/r/short.bhd"));

    // The cell shows the beginning and the file name, the middle left out.
    const UiRect cell = list.GetColumnRect(0);
    // Font and width come from the list itself, with the cell's padding taken off, so the text is
    // shortened for the space that the row really has.
    const QFontMetrics metrics(QtFont(window.PaintManager().GetFont(list.GetListInfo().font)));
    const QString shown = ElidePath(QString::fromStdU16String(deep + name), metrics,
                                    cell.Deflated(list.GetListInfo().textPadding).Width());
    EXPECT_TRUE(shown.startsWith(u"/recordings/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"…/<img src=x> & <i>night.bhd")) << shown.toStdString();
    // The shortening above was worked out by calling ElidePath directly; these flags show that the
    // list and the output folder field ask for that style.
    EXPECT_TRUE(list.GetListInfo().textStyle & DT_PATH_ELLIPSIS);
    EXPECT_TRUE(static_cast<CLabelUI&>(Control(u"save_path_edit")).GetTextStyle() & DT_PATH_ELLIPSIS);
}

// A drop through real Qt drag-and-drop events: names arrive whole, however long.
TEST_F(MainWindowTest, DroppedNamesArriveWholeWithThePlatformsSeparators) {
    FrameWnd& window = Open();
    const QString folder = QDir::tempPath();
    // Pads with x until the whole path, folder and ending included, has exactly the given number
    // of units. The folder and ending must together be shorter than that, or the path comes out
    // longer.
    const auto named = [&](int units, const QString& end) {
        QString path = folder + u'/';
        while (path.size() + end.size() < units) path += u'x';
        return path + end;
    };
    struct Case {
        const char* name;
        QString path;
        bool listed;
    };
    // The third path has 515 units, 511 ending in "bhd" plus the 4 of ".txt", so only a check of
    // the full name can turn it down.
    const Case cases[] = {
        {"511 units: the longest that fits a job", named(511, QStringLiteral(".bhd")), true},
        {"600 units: too long for a job, refused whole", named(600, QStringLiteral(".bhd")), false},
        // Cut to 511 units this would end in "bhd" and name another file.
        {"a longer name whose first 511 units end in bhd", named(511, QStringLiteral("bhd")) + QStringLiteral(".txt"), false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty list, otherwise the row listed by the first case would
        // show up in the later comparisons.
        Click(u"clear_list_btn");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(c.path)});
        // The drag enters first: Qt hands the drop to the widget that accepted it.
        const QPoint at(500, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(QtWidgetOf(window), &enter);
        QDropEvent dropEvent(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(QtWidgetOf(window), &dropEvent);
        const std::vector<std::u16string> expected =
            c.listed ? std::vector<std::u16string>{QDir::toNativeSeparators(c.path).toStdU16String()}
                     : std::vector<std::u16string>{};
        EXPECT_EQ(Column(0), expected) << c.name;
    }
}

// A worker that only records its control, so the test decides when it ends.
struct HeldWorker {
    std::atomic<ConversionControl*> control{nullptr};
    int started = 0;
    WorkerStarter Starter() {
        // The starter returns without converting anything, so the job counts as running until the
        // test calls End.
        return [this](ConversionControl* c) {
            ++started;
            control = c;
        };
    }
    // Call this only after a start, since control is null until then. The message is posted, so
    // the window acts on it only once events are handled, which is why the test waits afterwards.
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
    // The steps run in order on one job: pause toggles twice, stop then takes effect from the
    // paused state, and a further pause click leaves the stop request in place.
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
    // Row 0 is already waiting again; the extra time would let a wrongly started second job or an
    // end-of-list message show itself.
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
    // The sender is the clear button, so a handler that looked only at the sender would empty the
    // list and fail the row count below.
    init.sType = u"windowinit";
    init.pSender = &Control(u"clear_list_btn");
    window.Notify(init);
    // Clicks on controls that are in no table.
    TNotifyUI other;
    other.sType = u"click";
    // This is the reverse case: a genuine click type, but from a control that has no action.
    other.pSender = &Control(u"Progress");
    window.Notify(other);
    testing::ClickControl(window, Control(u"app_ver"));
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_FALSE(testing::TakeQuitRequest());
}

}  // namespace
}  // namespace quillon
