// freeze-writer FILE BYTES SECONDS: leaves every process that opened FILE stopped (SIGSTOP) once
// FILE holds at least BYTES bytes, and prints their ids, one a line. Exit status 1 when nobody
// opened FILE or it did not grow that far within SECONDS (the writers then go on).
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

void Signal(const std::vector<pid_t>& processes, int signal) {
    for (const pid_t pid : processes) kill(pid, signal);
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
    // Going through /proc takes longer than the rest of a small conversion, so the writers are
    // stopped as soon as they are found and then let on in short steps until the file is grown.
    std::vector<pid_t> holders;
    while (holders.empty()) {
        if (std::chrono::steady_clock::now() > deadline) return 1;
        std::error_code missing;
        if (fs::exists(file, missing)) holders = HoldersOf(file);
        if (holders.empty()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    Signal(holders, SIGSTOP);
    for (;;) {
        std::error_code code;
        if (const std::uintmax_t size = fs::file_size(file, code); !code && size >= bytes) break;
        if (code || std::chrono::steady_clock::now() > deadline) {
            Signal(holders, SIGCONT);
            return 1;
        }
        Signal(holders, SIGCONT);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        Signal(holders, SIGSTOP);
    }
    for (const pid_t pid : holders) std::printf("%d\n", int(pid));
    return 0;
}
