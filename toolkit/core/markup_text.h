#pragma once
// The small text markup that labels with showhtml="true" understand:
// <b>, <i>, <u> and their closing tags, <c #AARRGGBB>...</c> for a colour,
// <f N>...</f> for a font of the layout's table, and <n> for a line break.
// Anything else, unknown tags included, is shown as written.
#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/core/canvas.h"
#include "toolkit/ui_types.h"

namespace quillon {

class CPaintManagerUI;

struct MarkupRun {
    CDuiString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hasColor = false;
    std::uint32_t color = 0;
    int font = -1;             // -1: the control's own font
    bool lineBreak = false;    // a break, not text
};

std::vector<MarkupRun> ParseMarkup(std::u16string_view text);

// Lines go top to bottom; each line is aligned as style asks (DT_* bits).
void DrawMarkup(UiCanvas& canvas, const UiRect& rect, const std::vector<MarkupRun>& runs, CPaintManagerUI& manager,
                int baseFont, std::uint32_t baseColor, std::uint32_t style);

}  // namespace quillon
