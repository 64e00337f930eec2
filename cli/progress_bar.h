#pragma once
// A one-line progress bar on standard error, drawn only when it is a terminal.
#include <cstdint>
#include <string>

namespace quillon {

class ProgressBar {
public:
    ProgressBar();
    void Start(const std::string& label);
    void Update(std::int64_t permille);
    void Finish();  // clears the line so messages start on a clean one

private:
    bool enabled_;
    std::string label_;
    std::int64_t shown_ = -1;
};

}  // namespace quillon
