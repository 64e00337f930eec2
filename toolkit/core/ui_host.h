#pragma once
// What the toolkit asks of the system it runs on. One host serves the
// process; the program's entry point (or a test's main) installs it before
// the first window.
#include <cstdint>
#include <memory>
#include <span>

#include "toolkit/core/canvas.h"
#include "toolkit/ui_types.h"

namespace quillon {

class UiHost {
public:
    // Null when the bytes are no picture the host reads.
    virtual std::unique_ptr<UiPicture> DecodePicture(std::span<const std::uint8_t> bytes) = 0;
    // The folder of the program's file, with a trailing separator.
    virtual CDuiString GetInstancePath() = 0;

protected:
    ~UiHost() = default;
};

// The host stays installed until another one (or null) is.
void SetUiHost(UiHost* host);
UiHost* GetUiHost();

}  // namespace quillon
