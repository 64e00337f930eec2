#pragma once
// Builds a control tree from layout markup: the Window element's attributes
// go to the paint manager, its Font elements make the font table, and the
// control elements below become controls with their attributes.
#include <string_view>

#include "toolkit/ui_types.h"

namespace quillon {

class CControlUI;
class CPaintManagerUI;

// Makes the controls of elements that the toolkit does not know.
class IDialogBuilderCallback {
public:
    virtual CControlUI* CreateControl(std::u16string_view className) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};

class CDialogBuilder {
public:
    // xml names a layout in the resources, or is the markup itself when it
    // starts with "<". Returns the root control, which the caller owns (or
    // the parent, when one is given), or null when the markup cannot be read.
    // type is accepted for the callers' sake; layouts have one type here.
    CControlUI* Create(std::u16string_view xml, const char16_t* type = nullptr,
                       IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                       CControlUI* parent = nullptr);

    // A control for a layout element name ("Button", "List", ...), or null.
    static CControlUI* CreateControl(std::u16string_view element);
};

}  // namespace quillon
