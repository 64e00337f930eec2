// freeze-writer FILE BYTES SECONDS: waits until FILE holds at least BYTES bytes, then stops
// (SIGSTOP) every process that has it open and prints their ids, one a line. Exit status 1
// when FILE did not grow that far within SECONDS or nobody had it open by then.
// A batch task converts a small recording in milliseconds: only a tight watch catches it mid-file,
// so the watch runs at a real-time priority where it may, ahead of a busy machine's other work.
#include <sched.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<pid_t> HoldersOf(const fs::path& file) {
    std::vector<pid_t> holders;
    std::error_code code;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", code)) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code gone;  // a process may end while it is looked at
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", gone)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd.path(), unreadable) == file) {
                holders.push_back(pid_t(std::atol(name.c_str())));
                break;
            }
        }
    }
    return holders;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: freeze-writer FILE BYTES SECONDS\n");
        return 2;
    }
    const fs::path file = fs::absolute(argv[1]).lexically_normal();
    const std::uintmax_t bytes = std::strtoull(argv[2], nullptr, 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atol(argv[3]));
    const sched_param priority{.sched_priority = sched_get_priority_min(SCHED_FIFO)};
    sched_setscheduler(0, SCHED_FIFO, &priority);  // without the right to, the watch is only less sure
    for (;;) {
        std::error_code code;
        const std::uintmax_t size = fs::file_size(file, code);
        if (!code && size >= bytes) break;
        if (std::chrono::steady_clock::now() > deadline) return 1;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const std::vector<pid_t> holders = HoldersOf(file);
    for (const pid_t pid : holders) {
        kill(pid, SIGSTOP);
        std::printf("%d\n", int(pid));
    }
    return holders.empty() ? 1 : 0;
}
