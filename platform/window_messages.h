#pragma once
// Message numbers and codes that windows, workers and the notice thread exchange.
// The values are those of the Win32 API, so handlers read like their Windows
// counterparts on every platform.
#include <cstdint>

namespace quillon {

inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr std::uint32_t WM_NCCALCSIZE = 0x0083;
inline constexpr std::uint32_t WM_NCHITTEST = 0x0084;
inline constexpr std::uint32_t WM_NCPAINT = 0x0085;
inline constexpr std::uint32_t WM_NCACTIVATE = 0x0086;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t WM_DROPFILES = 0x0233;

// Private message by which worker threads report to the main window.
inline constexpr std::uint32_t WM_WORKER_NOTIFY = 8101;

// wParam of WM_WORKER_NOTIFY.
enum WorkerNotifyKind : std::uint32_t {
    NOTIFY_PROGRESS = 0,  // lParam: permille of the running job
    NOTIFY_JOB_END = 1,   // lParam: JobOutcome
    NOTIFY_NOTICE = 2,    // lParam: 1 when NoticeInfo was filled, else 0
};

// lParam of NOTIFY_JOB_END.
enum JobOutcome : std::int32_t {
    JOB_OUTCOME_FINISHED = 0,
    JOB_OUTCOME_STOPPED = 1,
    JOB_OUTCOME_FAILED = 2,
};

}  // namespace quillon
