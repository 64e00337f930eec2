#include "ui/main/frame_wnd.h"

#include <vector>

#include "notice/notice_thread.h"
#include "toolkit/window/message_loop.h"
#include "ui/about/about_dlg.h"
#include "ui/frame/frame_handlers.h"
#include "ui/main/job_controls.h"
#include "ui/main/notice_display.h"

namespace quillon {
namespace {

constexpr const char16_t* VERSION_TEXT = u"程序版本：0.91  build@" __DATE__ "--" __TIME__;

// Keys that press a button of the window; the click table decides what follows.
constexpr KeyBinding MAIN_WINDOW_KEYS[] = {
    {.key = 'O', .control = true, .whenFocus = {}, .target = u"add_file_btn"},
    {.key = VK_DELETE, .control = false, .whenFocus = u"bhd_list", .target = u"delete_list_btn"},
};

// Main windows that a thread may still write into. They are never freed: the
// process ends with them. Reachable from here, so no leak checker counts them.
std::vector<FrameWnd*>& KeptUntilExit() {
    static auto* kept = new std::vector<FrameWnd*>;
    return *kept;
}

std::vector<std::u16string> DroppedNames(HDROP drop) {
    std::vector<std::u16string> names;
    const std::uint32_t count = DragQueryFile(drop, DROP_QUERY_COUNT, nullptr, 0);
    for (std::uint32_t index = 0; index < count; ++index) {
        std::u16string name(DragQueryFile(drop, index, nullptr, 0), u'\0');
        // Room for the whole name and its terminator: nothing is cut.
        DragQueryFile(drop, index, name.data(), static_cast<std::uint32_t>(name.size() + 1));
        names.push_back(std::move(name));
    }
    DragFinish(drop);
    return names;
}

}  // namespace

void StartMakerNotice(const NoticeTarget& target) { StartNoticeThread(target); }

FrameWnd::FrameWnd(FrameServices services) : services_(std::move(services)) {}

FrameWnd::~FrameWnd() = default;

LRESULT FrameWnd::HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_COMMAND:
        if (wParam == QUIT_COMMAND_ID) {
            PostQuitMessage(0);
            return 0;
        }
        break;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 1;
    case WM_WORKER_NOTIFY:
        OnWorkerNotify(wParam, lParam);
        return 1;
    case WM_KEYDOWN:
        if (ActivateBoundControl(paintManager, MAIN_WINDOW_KEYS, wParam)) return 0;
        break;
    default: {
        LRESULT result = 0;
        if (HandleFrameMessage(FrameKind::MAIN, *this, paintManager, message, wParam, lParam, result)) return result;
        break;
    }
    }
    return PassOn(*this, paintManager, message, wParam, lParam);
}

LRESULT FrameWnd::OnCreate() {
    ApplyFrameStyle(*this);
    paintManager.Init(GetHWND());
    CDialogBuilder builder;
    // Without its layout and controls the window has nothing to show: creation fails.
    if (!paintManager.AttachDialog(builder.Create(u"skin.xml", nullptr, nullptr, &paintManager))) return -1;
    paintManager.AddNotifier(this);
    return BindControls() ? 0 : -1;
}

bool FrameWnd::BindControls() {
    closeButton = paintManager.FindControl(u"closebtn");
    minButton = paintManager.FindControl(u"minbtn");
    aboutButton = paintManager.FindControl(u"aboutbtn");
    outputFolderEdit = paintManager.FindControl(u"save_path_edit");
    jobList = dynamic_cast<CListUI*>(paintManager.FindControl(u"bhd_list"));
    progressBar = dynamic_cast<CProgressUI*>(paintManager.FindControl(u"Progress"));
    CControlUI* versionText = paintManager.FindControl(u"app_ver");
    if (!closeButton || !minButton || !aboutButton || !outputFolderEdit || !jobList || !progressBar || !versionText)
        return false;

    jobList->SetTextCallback(this);
    progressBar->SetValue(0);
    versionText->SetText(VERSION_TEXT);
    jobs_ = std::make_unique<JobControls>(*jobList, *outputFolderEdit, *progressBar, GetHWND(), services_.dialogs,
                                          services_.startWorker);
    noticeStarted_ = true;
    services_.startNotice({&noticeInfo, GetHWND()});
    return true;
}

void FrameWnd::OnDestroy() {
    if (!jobs_) return;  // creation failed: the program was never running
    FinishRunningJob();
    PostQuitMessage(0);
}

void FrameWnd::FinishRunningJob() {
    ending_ = true;
    jobs_->scheduler.Shutdown();
    // The worker's last message arrives while the window still exists.
    PumpMessagesUntil([this] { return !jobs_->scheduler.IsWorkerRunning(); }, JOB_FINISH_LIMIT);
}

bool FrameWnd::QuitBegun() const { return ending_ || IsQuitPending(); }

bool FrameWnd::ThreadsMayWriteHere() const {
    return (noticeStarted_ && !noticeArrived_) || (jobs_ && jobs_->scheduler.IsWorkerRunning());
}

void FrameWnd::OnFinalMessage(WindowHandle) {
    if (ThreadsMayWriteHere()) {
        KeptUntilExit().push_back(this);
        return;
    }
    delete this;
}

void FrameWnd::OnDropFiles(HDROP drop) {
    const std::vector<std::u16string> names = DroppedNames(drop);
    if (jobs_) jobs_->jobs.OnDropFiles(names);
}

void FrameWnd::OnWorkerNotify(WPARAM kind, LPARAM value) {
    switch (kind) {
    case NOTIFY_PROGRESS:
    case NOTIFY_JOB_END:
        if (jobs_) jobs_->scheduler.OnWorkerNotify(kind, value);
        break;
    case NOTIFY_NOTICE:
        noticeArrived_ = true;
        // A notice that comes once the user quit would hold the end with a modal box.
        if (value == 1)
            ShowNotices(noticeInfo, GetHWND(), services_.dialogs, services_.browser, [this] { return QuitBegun(); });
        break;
    default:
        break;
    }
}

void FrameWnd::Notify(TNotifyUI& msg) {
    // While the program ends, no button starts anything new.
    if (msg.sType == u"click" && !ending_) OnClick(msg.pSender);
}

void FrameWnd::OnClick(CControlUI* sender) {
    if (sender == closeButton) {
        // The program ends once the about window closes: this is the first step of quitting.
        ending_ = true;
        ShowAboutWindow(*this);
        PostQuitMessage(0);
        return;
    }
    if (sender == minButton) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    }
    if (sender == aboutButton) {
        ShowAboutWindow(*this);
        return;
    }
    if (!sender || !jobs_) return;
    const CDuiString& name = sender->GetName();
    if (name == u"save_file_btn") jobs_->scheduler.ChooseOutputFolder();
    else if (name == u"add_file_btn") jobs_->jobs.AddFilesFromDialog();
    else if (name == u"clear_list_btn") jobs_->jobs.ClearJobs();
    else if (name == u"delete_list_btn") jobs_->jobs.DeleteSelectedJob();
    else if (name == u"reset_list_btn") jobs_->jobs.ResetJobs();
    else if (name == u"tomp4_btn") jobs_->scheduler.StartNextJob();
    else if (name == u"stop_btn") jobs_->scheduler.Stop();
    else if (name == u"pause_btn") jobs_->scheduler.Pause();
}

const char16_t* FrameWnd::GetItemText(CControlUI* control, int index, int subItem) {
    if (!control || !jobs_) return u"";
    // The row keeps the text until it asks for its next cell.
    control->SetUserData(jobs_->jobs.GetItemText(index, subItem));
    return control->GetUserData().c_str();
}

}  // namespace quillon
