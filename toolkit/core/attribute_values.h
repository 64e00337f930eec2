#pragma once
// The value notations of the layout markup: colours, rectangles, sizes,
// booleans and image descriptions.
#include <cstdint>
#include <string_view>

#include "toolkit/ui_types.h"

namespace quillon {

// Hexadecimal ARGB with an optional "#". Fewer than eight digits read as a
// smaller number ("#FFFFFFF" is alpha 0x0F), reading stops at the first
// character that is not a hex digit, and only the last eight digits count.
std::uint32_t ParseColor(std::u16string_view text);

// Decimal integers separated by commas, blanks allowed around them; missing
// values are 0.
UiRect ParseRect(std::u16string_view text);
UiSize ParseSize(std::u16string_view text);
std::int32_t ParseInt(std::u16string_view text);
bool ParseBool(std::u16string_view text);

// "name.png" or "file='name.png' source='l,t,r,b' dest='l,t,r,b'".
struct ImageDesc {
    CDuiString file;
    UiRect source;
    UiRect dest;
    bool hasSource = false;
    bool hasDest = false;

    bool IsEmpty() const { return file.empty(); }
    friend bool operator==(const ImageDesc&, const ImageDesc&) = default;
};
ImageDesc ParseImageDesc(std::u16string_view text);

}  // namespace quillon
