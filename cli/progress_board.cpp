#include "cli/progress_board.h"

#include <algorithm>
#include <cstdio>

#include "cli/text_columns.h"
#include "platform/console.h"

namespace quillon {
namespace {
constexpr int BAR_WIDTH = 30;
// Redraws for progress alone are spaced out, so fast jobs do not flood the terminal.
constexpr auto REDRAW_INTERVAL = std::chrono::milliseconds(100);

// One row within `width` columns: a line that wrapped would throw off the
// redraw. The bar gives way first, then the name, shortened in its middle.
std::string RowText(std::int64_t permille, const std::string& label, int width) {
    const int bar = std::min(BAR_WIDTH, std::max(0, (width - 10) / 2));
    std::string text;
    if (bar >= 5) {
        const int filled = int(permille * bar / 1000);
        text = "[" + std::string(std::size_t(filled), '#') + std::string(std::size_t(bar - filled), ' ') + "] ";
    }
    char percent[16];
    std::snprintf(percent, sizeof percent, "%5.1f%% ", double(permille) / 10.0);
    text += percent;
    if (text.size() >= std::size_t(width)) return text.substr(0, std::size_t(std::max(width, 0)));
    return text + ShortenInMiddle(label, std::size_t(width) - text.size());
}
}  // namespace

ProgressBoard::ProgressBoard(std::size_t slots) : onTerminal_(IsConsole(stderr)), rows_(slots) {}

ProgressBoard::~ProgressBoard() {
    const std::lock_guard lock(mutex_);
    Clear();
}

void ProgressBoard::Start(std::size_t slot, const std::string& label) {
    const std::lock_guard lock(mutex_);
    rows_.at(slot) = {true, label, 0};
    Draw();
}

void ProgressBoard::Update(std::size_t slot, std::int64_t permille) {
    const std::lock_guard lock(mutex_);
    Row& row = rows_.at(slot);
    if (!row.running || row.permille == permille) return;
    row.permille = permille;
    if (std::chrono::steady_clock::now() - lastDraw_ >= REDRAW_INTERVAL) Draw();
}

void ProgressBoard::Finish(std::size_t slot) {
    const std::lock_guard lock(mutex_);
    rows_.at(slot).running = false;
    Draw();
}

void ProgressBoard::Message(const std::string& line) {
    const std::lock_guard lock(mutex_);
    Clear();
    std::fprintf(stderr, "%s\n", line.c_str());
    Draw();
}

void ProgressBoard::Clear() {
    if (linesShown_ == 0) return;
    // To the start of the board's first line, then erase to the end of the screen.
    std::fputc('\r', stderr);
    for (std::size_t i = 1; i < linesShown_; ++i) std::fputs("\033[A", stderr);
    std::fputs("\033[J", stderr);
    linesShown_ = 0;
    std::fflush(stderr);
}

void ProgressBoard::Draw() {
    if (!onTerminal_) return;
    Clear();
    // Asked each time: the terminal may have been resized. The last column is left free, as some terminals wrap there.
    const int width = ConsoleColumns(stderr) - 1;
    for (const Row& row : rows_) {
        if (!row.running) continue;
        std::fprintf(stderr, "%s%s", linesShown_ ? "\n" : "", RowText(row.permille, row.label, width).c_str());
        ++linesShown_;
    }
    std::fflush(stderr);
    lastDraw_ = std::chrono::steady_clock::now();
}

}  // namespace quillon
