#pragma once
// Drawing helpers shared by the controls: pictures of the skin (whole, or a
// sprite cell placed by dest) resolved once per slot, over the canvas.
#include <cstdint>
#include <string_view>

#include "toolkit/core/attribute_values.h"
#include "toolkit/core/canvas.h"
#include "toolkit/ui_types.h"

namespace quillon {

class CPaintManagerUI;

// An image attribute and the picture it resolved to; resolved once, on first paint.
struct ImageSlot {
    ImageDesc desc;
    const UiPicture* picture = nullptr;
    const CPaintManagerUI* resolvedBy = nullptr;

    void Set(std::u16string_view text) {
        desc = ParseImageDesc(text);
        picture = nullptr;
        resolvedBy = nullptr;
    }
    bool IsEmpty() const { return desc.IsEmpty(); }
};

// Returns false when the slot names no image or the skin lacks it; nothing is drawn then.
bool DrawImage(UiCanvas& canvas, CPaintManagerUI& manager, ImageSlot& slot, const UiRect& controlRect);
// Draws the slot's image stretched over target, from the source cell or the whole picture.
bool DrawImageInto(UiCanvas& canvas, CPaintManagerUI& manager, ImageSlot& slot, const UiRect& target);
// A background over rect: the colour, or a vertical gradient to bottom when that is set.
void FillBackground(UiCanvas& canvas, const UiRect& rect, std::uint32_t top, std::uint32_t bottom);

}  // namespace quillon
