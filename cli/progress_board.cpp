#include "cli/progress_board.h"

#include <cstdio>

#include "platform/console.h"

namespace quillon {
namespace {
constexpr int BAR_WIDTH = 30;
// Redraws for progress alone are spaced out, so fast jobs do not flood the terminal.
constexpr auto REDRAW_INTERVAL = std::chrono::milliseconds(100);
// A line that wraps would throw off the redraw, so labels are kept short.
constexpr std::size_t LABEL_LIMIT = 40;

std::string ShortLabel(std::string label) {
    if (label.size() <= LABEL_LIMIT) return label;
    std::size_t cut = LABEL_LIMIT;
    while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 sequence
    return label.substr(0, cut) + "...";
}
}  // namespace

ProgressBoard::ProgressBoard(std::size_t slots) : onTerminal_(IsConsole(stderr)), rows_(slots) {}

ProgressBoard::~ProgressBoard() {
    const std::lock_guard lock(mutex_);
    Clear();
}

void ProgressBoard::Start(std::size_t slot, const std::string& label) {
    const std::lock_guard lock(mutex_);
    rows_.at(slot) = {true, ShortLabel(label), 0};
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
    for (const Row& row : rows_) {
        if (!row.running) continue;
        const int filled = int(row.permille * BAR_WIDTH / 1000);
        std::fprintf(stderr, "%s[%.*s%*s] %5.1f%% %s", linesShown_ ? "\n" : "", filled, "##############################",
                     BAR_WIDTH - filled, "", double(row.permille) / 10.0, row.label.c_str());
        ++linesShown_;
    }
    std::fflush(stderr);
    lastDraw_ = std::chrono::steady_clock::now();
}

}  // namespace quillon
