// freeze-writer FILE BYTES SECONDS: leaves the process that opens FILE stopped (SIGSTOP) once
// FILE holds at least BYTES bytes, and prints its id. Exit status 1 when nobody opened FILE or
// it did not grow that far within SECONDS (the writer then goes on).
// A batch task converts a small recording in milliseconds, less than a look through /proc takes:
// the writer is named by the kernel as it opens the file (fanotify), stopped there and let on in
// short steps, and the watch runs at a real-time priority, ahead of a busy machine's other work.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The folder nearest FILE that exists: its mount is watched, since FILE's own folder may be
// made only by the writer.
fs::path ExistingAncestor(fs::path path) {
    std::error_code code;
    while (!fs::exists(path, code) && path.has_relative_path()) path = path.parent_path();
    return path;
}

std::string PathOf(int fd) {
    std::error_code code;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), code).string();
}

// The id of the first process that opens FILE, or 0 at the deadline.
pid_t OpenerOf(const fs::path& file, Clock::time_point deadline) {
    const int watch = fanotify_init(FAN_CLASS_NOTIF | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE | O_CLOEXEC);
    if (watch < 0) {
        std::perror("freeze-writer: fanotify_init");
        return 0;
    }
    pid_t opener = 0;
    if (fanotify_mark(watch, FAN_MARK_ADD | FAN_MARK_MOUNT, FAN_OPEN, AT_FDCWD,
                      ExistingAncestor(file.parent_path()).c_str()) != 0) {
        std::perror("freeze-writer: fanotify_mark");
        close(watch);
        return 0;
    }
    alignas(fanotify_event_metadata) char buffer[8192];
    while (opener == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{.fd = watch, .events = POLLIN, .revents = 0};
        if (left <= 0 || poll(&ready, 1, int(std::min<long long>(left, 1000))) < 0) break;
        if (!(ready.revents & POLLIN)) continue;
        ssize_t length = read(watch, buffer, sizeof buffer);
        for (auto* event = reinterpret_cast<const fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, length);
             event = FAN_EVENT_NEXT(event, length)) {
            if (event->fd < 0) continue;
            if (opener == 0 && PathOf(event->fd) == file.string()) {
                opener = event->pid;
                kill(opener, SIGSTOP);
            }
            close(event->fd);
        }
    }
    close(watch);
    return opener;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: freeze-writer FILE BYTES SECONDS\n");
        return 2;
    }
    const fs::path file = fs::absolute(argv[1]).lexically_normal();
    const std::uintmax_t bytes = std::strtoull(argv[2], nullptr, 10);
    const auto deadline = Clock::now() + std::chrono::seconds(std::atol(argv[3]));
    const sched_param priority{.sched_priority = sched_get_priority_min(SCHED_FIFO)};
    sched_setscheduler(0, SCHED_FIFO, &priority);  // without the right to, the watch is only less sure
    const pid_t writer = OpenerOf(file, deadline);
    if (writer == 0) return 1;
    for (;;) {
        std::error_code code;
        if (const std::uintmax_t size = fs::file_size(file, code); !code && size >= bytes) break;
        kill(writer, SIGCONT);
        if (code || Clock::now() > deadline) return 1;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        kill(writer, SIGSTOP);
    }
    std::printf("%d\n", int(writer));
    return 0;
}
