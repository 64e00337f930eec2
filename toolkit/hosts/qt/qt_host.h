#pragma once
// The Qt host of the toolkit: installed for as long as it lives, once a
// QApplication exists.
#include "toolkit/core/ui_host.h"

namespace quillon {

class QtHost final : public UiHost {
public:
    QtHost();
    ~QtHost();
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    std::unique_ptr<UiPicture> DecodePicture(std::span<const std::uint8_t> bytes) override;
    CDuiString GetInstancePath() override;
};

}  // namespace quillon
