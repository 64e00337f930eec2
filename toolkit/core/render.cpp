#include "toolkit/core/render.h"

#include "toolkit/core/paint_manager.h"

namespace quillon {
namespace {

const UiPicture* Resolve(CPaintManagerUI& manager, ImageSlot& slot) {
    if (slot.resolvedBy != &manager) {
        slot.picture = manager.GetImage(slot.desc.file);
        slot.resolvedBy = &manager;
    }
    return slot.picture;
}

}  // namespace

void FillBackground(UiCanvas& canvas, const UiRect& rect, std::uint32_t top, std::uint32_t bottom) {
    if (rect.IsEmpty()) return;
    if (bottom != 0) {
        canvas.FillGradient(rect, top, bottom);
    } else if ((top >> 24) != 0) {
        canvas.FillRect(rect, top);
    }
}

bool DrawImageInto(UiCanvas& canvas, CPaintManagerUI& manager, ImageSlot& slot, const UiRect& target) {
    if (slot.IsEmpty() || target.IsEmpty()) return false;
    const UiPicture* picture = Resolve(manager, slot);
    if (!picture) return false;
    const UiSize size = picture->Size();
    const UiRect whole{0, 0, size.cx, size.cy};
    const UiRect source = slot.desc.hasSource ? slot.desc.source.Intersected(whole) : whole;
    if (source.IsEmpty()) return false;
    canvas.DrawPicture(*picture, source, target);
    return true;
}

bool DrawImage(UiCanvas& canvas, CPaintManagerUI& manager, ImageSlot& slot, const UiRect& controlRect) {
    UiRect target = controlRect;
    if (slot.desc.hasDest) {
        const UiRect& d = slot.desc.dest;
        target = UiRect{controlRect.left + d.left, controlRect.top + d.top, controlRect.left + d.right,
                        controlRect.top + d.bottom}
                     .Intersected(controlRect);
    }
    return DrawImageInto(canvas, manager, slot, target);
}

}  // namespace quillon
