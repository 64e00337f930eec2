/*
 * Runs the real main window for the tests and cleans up after each one. Open creates the window
 * and keeps only its handle; the other helpers look the window up through that handle, so they
 * need an open window. Answers for dialogs are queued in the scripted doubles before the click
 * that asks for them. Teardown destroys the window first and removes the temporary directory last.
 */
#include "tests/ui/window/main_window_fixture.h"

#include <random>

#include "platform/utf.h"
#include "tests/fixtures/recording.h"

namespace quillon::testing {
namespace fs = std::filesystem;

namespace {

const fixtures::Recording& SmallRecording() {
    // Built on the first call and shared by later tests in the process, as building it reads and
    // muxes whole streams.
    static const fixtures::Recording recording = [] {
        const fs::path streams = QUILLON_FIXTURE_STREAMS;
        fixtures::RecordingOptions options;
        options.videoFrames = 25;
        options.audioSeconds = 1.0;
        return fixtures::BuildRecording(fixtures::ReadAnnexB(streams / "video.h264"),
                                        fixtures::ReadAdts(streams / "audio44k.aac"), options);
    }();
    return recording;
}

}  // namespace

void MainWindowTest::SetUp() {
    UseBuiltInSkin();
    // The random number keeps test runs in parallel apart, and the test name shows whose directory
    // it is.
    dir_ = fs::temp_directory_path() / ("quillon-window-" + std::to_string(std::random_device{}()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
}

void MainWindowTest::TearDown() {
    // Destroying the window finishes a running job and asks to quit.
    if (FrameWnd* window = Window()) window->DestroyWindow();
    // Takes back the quit request that destroying the window made, so the next test does not find
    // it.
    TakeQuitRequest();
    FlushDeletes();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

FrameServices MainWindowTest::Services() {
    return {.dialogs = dialogs,
            .browser = browser,
            .startNotice = [](const NoticeTarget& target) {
                // The last argument 0 says that no notice was fetched; the notice tests post 1
                // once the record is filled.
                PostWindowMessage(target.window, WM_WORKER_NOTIFY, NOTIFY_NOTICE, 0);
            }};
}

FrameWnd& MainWindowTest::Open() { return Open(Services()); }

FrameWnd& MainWindowTest::Open(FrameServices services) {
    auto* window = new FrameWnd(std::move(services));
    // The handle, not the pointer, is what the fixture keeps: after the window is destroyed
    // Window() gives null instead of a stale address.
    handle_ = window->Create(NO_WINDOW, u"Quillon", WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_ACCEPTFILES, 0, 0, 600, 400);
    EXPECT_NE(handle_, NO_WINDOW);
    window->CenterWindow();
    window->ShowWindow();
    return *window;
}

FrameWnd* MainWindowTest::Window() const { return static_cast<FrameWnd*>(CWindowWnd::FromHandle(handle_)); }

CControlUI& MainWindowTest::Control(std::u16string_view name) const {
    CControlUI* control = Window()->PaintManager().FindControl(name);
    EXPECT_NE(control, nullptr) << Utf16ToUtf8(std::u16string(name));
    return *control;
}

void MainWindowTest::Click(std::u16string_view name) { ClickControl(*Window(), Control(name)); }

std::vector<std::u16string> MainWindowTest::Column(int column) const {
    auto& list = static_cast<CListUI&>(Control(u"bhd_list"));
    std::vector<std::u16string> texts;
    for (int row = 0; row < list.GetCount(); ++row)
        texts.emplace_back(static_cast<CListTextElementUI*>(list.GetItemAt(row))->GetText(column));
    return texts;
}

// Column 1 holds the status text. A row outside the list throws from at() and fails the test.
std::u16string MainWindowTest::Status(int row) const { return Column(1).at(std::size_t(row)); }

int MainWindowTest::Rows() const { return static_cast<CListUI&>(Control(u"bhd_list")).GetCount(); }

std::vector<std::u16string> MainWindowTest::MessageBoxTexts() const {
    std::vector<std::u16string> texts;
    for (const MessageBoxShown& box : dialogs.messageBoxes) texts.push_back(box.text);
    return texts;
}

fs::path MainWindowTest::WriteRecording(const std::string& name) const {
    const fs::path path = dir_ / name;
    fixtures::WriteFileBytes(path, SmallRecording().file);
    return path;
}

void MainWindowTest::AddThroughDialog(const std::vector<fs::path>& files) {
    std::vector<std::u16string> paths;
    for (const fs::path& file : files) paths.push_back(Utf8ToUtf16(file.string()));
    // The answer must be queued before the click, since the dialog is asked for while the click is
    // handled.
    dialogs.openAnswers.push_back(LayOutOpenFileAnswer(paths, 20800));
    Click(u"add_file_btn");
}

}  // namespace quillon::testing
