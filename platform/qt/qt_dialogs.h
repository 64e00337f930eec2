#pragma once
// The dialogs and message boxes on Qt Widgets.
#include <functional>

#include "platform/dialogs.h"

class QWidget;

namespace quillon {

class QtDialogs : public Dialogs {
public:
    // ownerWidget gives the widget of a window handle (null when it has none);
    // without it every dialog is application-modal.
    explicit QtDialogs(std::function<QWidget*(WindowHandle)> ownerWidget = {});

    std::optional<OpenFileAnswer> OpenFiles(const OpenFileRequest& request) override;
    std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) override;
    // Every box here carries one OK button, whatever the type asks.
    std::int32_t ShowMessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                                std::uint32_t type) override;

private:
    QWidget* Owner(WindowHandle owner) const;

    std::function<QWidget*(WindowHandle)> ownerWidget_;
};

}  // namespace quillon
