#pragma once
// The two controls of the main window that the scheduler writes to, reduced to
// the operations it needs.
#include <string>
#include <string_view>

namespace quillon {

// The read-only edit that shows the output folder; empty until one is chosen.
class OutputFolderField {
public:
    virtual ~OutputFolderField() = default;
    virtual std::u16string GetText() const = 0;
    virtual void SetText(std::u16string_view text) = 0;
};

// The progress bar: a value from 0 to 1000, and the text drawn on it.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void SetValue(int value) = 0;
    virtual void SetText(std::u16string_view text) = 0;
};

}  // namespace quillon
