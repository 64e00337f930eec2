#pragma once
// The pictures of a control that reacts to the mouse, one per state, and the
// layout attributes that name them.
#include <string_view>

#include "toolkit/core/render.h"

namespace quillon {

struct StateImages {
    ImageSlot normal;
    ImageSlot hot;
    ImageSlot pushed;

    // True when the attribute named one of the three pictures.
    bool SetAttribute(std::u16string_view name, std::u16string_view value) {
        ImageSlot* slot = name == u"normalimage" ? &normal
                          : name == u"hotimage"  ? &hot
                          : name == u"pushedimage" ? &pushed
                                                   : nullptr;
        if (slot) slot->Set(value);
        return slot != nullptr;
    }
};

}  // namespace quillon
