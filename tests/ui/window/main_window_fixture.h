#pragma once
// The real main window, offscreen, with its dialogs, browser, notice fetch and
// workers answered by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/support/toolkit_test_support.h"
#include "tests/ui/job_test_doubles.h"
#include "ui/main/frame_wnd.h"

namespace quillon::testing {

class RecordingBrowser : public SystemBrowser {
public:
    void OpenUrl(std::u16string_view url) override { opened.emplace_back(url); }
    std::vector<std::u16string> opened;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // By default the notice thread is done at once, with no notice.
    FrameServices Services();
    // Creates and shows the window as the program does.
    FrameWnd& Open();
    FrameWnd& Open(FrameServices services);
    // The window, while it exists.
    FrameWnd* Window() const;

    CControlUI& Control(std::u16string_view name) const;
    void Click(std::u16string_view name);
    std::vector<std::u16string> Column(int column) const;
    std::u16string Status(int row) const;
    int Rows() const;
    std::vector<std::u16string> MessageBoxTexts() const;

    // A small real recording on disk.
    std::filesystem::path WriteRecording(const std::string& name) const;
    // Lists the files through the open-file dialog.
    void AddThroughDialog(const std::vector<std::filesystem::path>& files);

    std::filesystem::path dir_;
    ScriptedDialogs dialogs;
    RecordingBrowser browser;
    WindowHandle handle_ = NO_WINDOW;
};

}  // namespace quillon::testing
