// Starts the notice thread against BASE_URL and ends the process while the
// thread still waits on the server, as the program does when closed early.
#include <chrono>
#include <thread>

#include "notice/notice_thread.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    static quillon::NoticeInfo info;
    const quillon::WindowHandle window =
        quillon::RegisterMessageReceiver([](std::uint32_t, std::uintptr_t, std::intptr_t) {});
    quillon::StartNoticeThread({&info, window}, argv[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return 0;
}
