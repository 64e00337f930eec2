#pragma once
// The progress of every running conversion, one line each, redrawn in place
// on standard error when it is a terminal; nothing otherwise. Messages are
// printed above the board, one whole line at a time. Safe to call from any
// thread.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace quillon {

class ProgressBoard {
public:
    explicit ProgressBoard(std::size_t slots);
    ~ProgressBoard();  // clears the board

    // `label` as TextForDisplay gives it.
    void Start(std::size_t slot, const std::string& label);
    void Update(std::size_t slot, std::int64_t permille);
    void Finish(std::size_t slot);
    // A line on standard error; `line` has no newline.
    void Message(const std::string& line);

private:
    struct Row {
        bool running = false;
        std::string label;
        std::int64_t permille = 0;
    };
    void Clear();
    void Draw();

    const bool onTerminal_;
    std::mutex mutex_;
    std::vector<Row> rows_;
    std::size_t linesShown_ = 0;
    std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace quillon
