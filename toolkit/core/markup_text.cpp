/*
 * Shows text with simple inline tags in two stages. Parsing cuts the text into runs of one style
 * each, with separate runs standing for line breaks, and keeps a stack of earlier styles so that
 * closing tags can go back. Drawing groups the runs into lines, measures them all to learn the
 * total height and each width, then places them. Both drawing passes get their fonts from the same
 * helper, so the measured widths match what is drawn.
 */
#include "toolkit/core/markup_text.h"

#include <algorithm>

#include "toolkit/core/attribute_values.h"
#include "toolkit/core/paint_manager.h"

namespace quillon {
namespace {

// The style in force at one point of the text. It is saved and restored as a whole, so one closing
// tag brings back all fields at once.
struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hasColor = false;
    std::uint32_t color = 0;
    int font = -1;
};

// Applies one tag's body ("b", "/c", "c #FF0000", ...); false when it is not a tag we know.
bool ApplyTag(std::u16string_view tag, Style& style, std::vector<Style>& saved, bool& lineBreak) {
    const bool closing = !tag.empty() && tag.front() == u'/';
    if (closing) tag.remove_prefix(1);
    // Splits at the first space: "c #FF0000" gives the name "c" and the argument "#FF0000", while
    // "b" gives an empty argument.
    const std::u16string_view name = tag.substr(0, tag.find(u' '));
    const std::u16string_view argument = name.size() < tag.size() ? tag.substr(name.size() + 1) : std::u16string_view{};
    // "/n" gets past this test and is refused by the next one, so it stays visible as text.
    if (name == u"n" && !closing) {
        lineBreak = true;
        return true;
    }
    if (name != u"b" && name != u"i" && name != u"u" && name != u"c" && name != u"f") return false;
    // A closing tag undoes the latest opening one, whatever its name. With nothing saved it
    // changes nothing, but still counts as a tag and is not shown.
    if (closing) {
        if (!saved.empty()) {
            style = saved.back();
            saved.pop_back();
        }
        return true;
    }
    saved.push_back(style);
    if (name == u"b") style.bold = true;
    if (name == u"i") style.italic = true;
    if (name == u"u") style.underline = true;
    if (name == u"c") {
        style.hasColor = true;
        style.color = ParseColor(argument);
    }
    if (name == u"f") style.font = ParseInt(argument);
    return true;
}

// Tags only add to the font: a base font that is bold stays bold without a b tag. A negative index
// means the base font.
UiFont RunFont(const MarkupRun& run, CPaintManagerUI& manager, int baseFont) {
    UiFont font = manager.GetFont(run.font >= 0 ? run.font : baseFont);
    if (run.bold) font.bold = true;
    if (run.italic) font.italic = true;
    if (run.underline) font.underline = true;
    return font;
}

MarkupRun LineBreak() {
    MarkupRun run;
    run.lineBreak = true;
    return run;
}

}  // namespace

std::vector<MarkupRun> ParseMarkup(std::u16string_view text) {
    std::vector<MarkupRun> runs;
    Style style;
    std::vector<Style> saved;
    std::u16string pending;
    // Stamps the waiting text with the current style, so it must run before the style changes.
    // Adjacent tags such as <b><i> leave no empty run between them.
    auto flush = [&] {
        if (pending.empty()) return;
        MarkupRun run;
        run.text = pending;
        run.bold = style.bold;
        run.italic = style.italic;
        run.underline = style.underline;
        run.hasColor = style.hasColor;
        run.color = style.color;
        run.font = style.font;
        runs.push_back(std::move(run));
        pending.clear();
    };
    while (!text.empty()) {
        const char16_t c = text.front();
        if (c == u'<') {
            const std::size_t close = text.find(u'>');
            if (close != std::u16string_view::npos) {
                // The tag works on copies, because flush still needs the old style for the text
                // before the tag.
                Style next = style;
                std::vector<Style> nextSaved = saved;
                bool lineBreak = false;
                if (ApplyTag(text.substr(1, close - 1), next, nextSaved, lineBreak)) {
                    flush();
                    style = next;
                    saved = std::move(nextSaved);
                    if (lineBreak) runs.push_back(LineBreak());
                    text.remove_prefix(close + 1);
                    continue;
                }
            }
        }
        if (c == u'\r' || c == u'\n') {
            flush();
            // CR LF is one break.
            if (c == u'\r' && text.size() > 1 && text[1] == u'\n') text.remove_prefix(1);
            runs.push_back(LineBreak());
        } else {
            // An unrecognised "<" is kept alone and the scan goes on right behind it. In "1 < 2
            // <b>x" the first body is " 2 <b", which is no tag, yet the "<b>" inside it is found
            // later.
            pending.push_back(c);
        }
        text.remove_prefix(1);
    }
    flush();
    return runs;
}

void DrawMarkup(UiCanvas& canvas, const UiRect& rect, const std::vector<MarkupRun>& runs, CPaintManagerUI& manager,
                int baseFont, std::uint32_t baseColor, std::uint32_t style) {
    if (runs.empty() || rect.IsEmpty()) return;
    // Measure the lines first, so they can be aligned.
    struct Line {
        // Runs from first up to, but not including, last; the break that ends the line is left
        // out.
        std::size_t first, last;
        int width, ascent, height;
    };
    std::vector<Line> lines;
    Line line{0, 0, 0, 0, 0};
    for (std::size_t i = 0; i <= runs.size(); ++i) {
        if (i == runs.size() || runs[i].lineBreak) {
            line.last = i;
            // A line without text takes the height of the base font, so two breaks in a row leave
            // a visible gap.
            if (line.height == 0) line.height = canvas.MeasureText({}, manager.GetFont(baseFont)).height;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0, 0, 0};
            continue;
        }
        const TextExtent extent = canvas.MeasureText(runs[i].text, RunFont(runs[i], manager, baseFont));
        line.width += extent.width;
        line.ascent = std::max(line.ascent, extent.ascent);
        line.height = std::max(line.height, extent.height);
    }
    int total = 0;
    for (const Line& l : lines) total += l.height;

    int y = rect.top;
    // With a height of 100 and lines totalling 40, the text starts 30 below the top. Text taller
    // than the rectangle starts above it, and the clip cuts it off.
    if (style & DT_VCENTER) y = rect.top + (rect.Height() - total) / 2;
    if (style & DT_BOTTOM) y = rect.bottom - total;
    canvas.PushClip(rect);
    for (const Line& l : lines) {
        int x = rect.left;
        if (style & DT_CENTER) x = rect.left + (rect.Width() - l.width) / 2;
        if (style & DT_RIGHT) x = rect.right - l.width;
        for (std::size_t i = l.first; i < l.last; ++i) {
            const MarkupRun& run = runs[i];
            const UiFont font = RunFont(run, manager, baseFont);
            // Runs of different sizes share one baseline, placed below the line's top by its
            // largest ascent.
            canvas.DrawTextRun({x, y + l.ascent}, run.text, font, run.hasColor ? run.color : baseColor);
            x += canvas.MeasureText(run.text, font).width;
        }
        y += l.height;
    }
    canvas.PopClip();
}

}  // namespace quillon
