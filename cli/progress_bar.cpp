/*
 * Draws one line on standard error and redraws it by returning the cursor to its start. Start
 * resets the last shown value so that its own Update(0) draws; Finish erases the line and does
 * nothing if none was drawn.
 */
#include "cli/progress_bar.h"

#include <cstdio>

#include "platform/console.h"

namespace quillon {
namespace {
constexpr int BAR_WIDTH = 30;
}

ProgressBar::ProgressBar() : enabled_(IsConsole(stderr)) {}

void ProgressBar::Start(const std::string& label) {
    label_ = label;
    shown_ = -1;
    Update(0);
}

void ProgressBar::Update(std::int64_t permille) {
    if (!enabled_ || permille == shown_) return;
    shown_ = permille;
    // Rounds down: 505 permille fills 15 of the 30 cells. The value must stay within 0 to 1000 for
    // the bar to keep its width.
    const int filled = int(permille * BAR_WIDTH / 1000);
    std::fprintf(stderr, "\r[%.*s%*s] %5.1f%% %s", filled, "##############################", BAR_WIDTH - filled, "",
                 double(permille) / 10.0, label_.c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish() {
    if (!enabled_ || shown_ < 0) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = -1;
}

}  // namespace quillon
