#pragma once
// The main window: the skinned job list with its buttons, the worker's and the
// notice thread's messages, and the ways the program ends.
#include <chrono>
#include <functional>
#include <memory>

#include "notice/notice_info.h"
#include "notice/notice_target.h"
#include "platform/dialogs.h"
#include "platform/system_browser.h"
#include "toolkit/toolkit.h"
#include "ui/jobs/conversion_scheduler.h"

namespace quillon {

struct JobControls;

// WM_COMMAND identifier that ends the program.
inline constexpr WPARAM QUIT_COMMAND_ID = 32777;

// How long the program waits, when it ends, for a running job to close its MP4.
inline constexpr std::chrono::milliseconds JOB_FINISH_LIMIT{5000};

// The notice fetch against the maker's server.
void StartMakerNotice(const NoticeTarget& target);

// What the main window asks of the world outside it.
struct FrameServices {
    Dialogs& dialogs;
    SystemBrowser& browser;
    // Starts the notice fetch; it must post NOTIFY_NOTICE to target.window exactly once.
    std::function<void(const NoticeTarget&)> startNotice = StartMakerNotice;
    WorkerStarter startWorker = StartConversionThread;
};

class FrameWnd : public CWindowWnd, public INotifyUI, public IListCallbackUI {
public:
    explicit FrameWnd(FrameServices services);
    ~FrameWnd();

    const char16_t* GetWindowClassName() const override { return u"QuillonMainFrame"; }
    std::uint32_t GetClassStyle() const override { return CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS; }
    LRESULT HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    // Frees the object, unless a thread may still write into it: then it stays until the process ends.
    void OnFinalMessage(WindowHandle window) override;
    void Notify(TNotifyUI& msg) override;
    const char16_t* GetItemText(CControlUI* control, int index, int subItem) override;

    CPaintManagerUI& PaintManager() { return paintManager; }

private:
    LRESULT OnCreate();
    bool BindControls();
    void OnDestroy();
    void OnDropFiles(HDROP drop);
    void OnWorkerNotify(WPARAM kind, LPARAM value);
    void OnClick(CControlUI* sender);
    // Stops a running job and handles messages until it has closed its MP4, within JOB_FINISH_LIMIT.
    void FinishRunningJob();
    bool ThreadsMayWriteHere() const;
    // From the close button's click, a quit request, or the window's end on.
    bool QuitBegun() const;

    CPaintManagerUI paintManager;
    NoticeInfo noticeInfo;
    CControlUI* closeButton = nullptr;
    CControlUI* aboutButton = nullptr;
    CControlUI* minButton = nullptr;
    CControlUI* outputFolderEdit = nullptr;
    CListUI* jobList = nullptr;
    CProgressUI* progressBar = nullptr;

    FrameServices services_;
    std::unique_ptr<JobControls> jobs_;
    bool noticeStarted_ = false;
    bool noticeArrived_ = false;
    bool ending_ = false;
};

}  // namespace quillon
