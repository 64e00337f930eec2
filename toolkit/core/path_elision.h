#pragma once
// Shortening a path to a width the way a file manager does: the beginning and
// the last name stay, the middle gives way to an ellipsis.
#include <string>
#include <string_view>

namespace quillon {

// How wide text is in the font it is drawn with; the host measures.
class TextWidths {
public:
    virtual int Width(std::u16string_view text) const = 0;
    // The text with its middle given way to an ellipsis, as wide as width at most.
    virtual std::u16string ElideMiddle(std::u16string_view text, int width) const = 0;

protected:
    ~TextWidths() = default;
};

// The text unchanged when it fits. Otherwise as much of its beginning as fits,
// "…", and its last name (a file, or the last folder of a path that ends in a
// separator) with the separator before it; a last name that is too wide on its
// own keeps its start and its end.
std::u16string ElidePath(std::u16string_view text, const TextWidths& widths, int width);

}  // namespace quillon
