// What controls draw, recorded on a canvas without any platform: the sprite
// cell and text colour of each button state, the rounded clip and the focus
// mark, the progress bar's share, markup runs on their lines, and only the
// list rows in view. This executable links the toolkit's core alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/toolkit/support/fake_host.h"
#include "tests/toolkit/support/recording_canvas.h"
#include "toolkit/toolkit.h"

namespace quillon {
namespace {
namespace fs = std::filesystem;
using testing::DrawCall;
using testing::DrawKind;
using testing::RecordingCanvas;

// Each test builds markup into one manager, moves it to the wanted state with window messages,
// then renders it onto a canvas that records draw calls instead of drawing. The calls are filtered
// by kind and compared by rectangle, colour, text and, where it matters, their order. The resource
// folder is set by static calls, so SetUp points it at a private folder and TearDown clears it
// again. The picture files hold just text such as 10x10, which agrees with the source rectangles
// the tests expect. State lives in the manager between calls, so Build comes first, then the
// input, then Paint.
class ControlPaint : public ::testing::Test {
public:
    void SetUp() override {
        // The random suffix keeps runs that happen at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("quillon-paint-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        std::ofstream(folder_ / "sprite.png") << "126x24";
        std::ofstream(folder_ / "fill.png") << "10x10";
        CPaintManagerUI::SetResourceZip(nullptr, 0);
        CPaintManagerUI::SetResourcePath(folder_.u16string() + u"/");
    }
    void TearDown() override {
        // The path is static and would outlast this fixture, so it is cleared before the folder it
        // names is removed.
        CPaintManagerUI::SetResourcePath(u"");
        std::error_code ignored;
        // With an error code the removal reports failure instead of throwing, so a file that is
        // still held cannot fail the test.
        fs::remove_all(folder_, ignored);
    }

    // Builds the markup into manager_, laid out at the layout's size.
    void Build(std::u16string_view markup) {
        CDialogBuilder builder;
        // A failed ASSERT leaves Build only, not the calling test, which then carries on with
        // whatever the manager holds. Tests with a table of cases call this repeatedly on the same
        // manager, so a new dialog takes the place of the last one.
        ASSERT_TRUE(manager_.AttachDialog(builder.Create(markup, nullptr, nullptr, &manager_)));
    }
    // Each call renders the whole layout onto a new canvas, so calls from an earlier paint never
    // mix with the present ones. The painted area is the layout's own size, for example
    // 0,0,200,100.
    RecordingCanvas Paint() {
        RecordingCanvas canvas;
        const UiSize size = manager_.GetInitSize();
        manager_.Render(canvas, {0, 0, size.cx, size.cy});
        return canvas;
    }
    void Send(std::uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0) {
        LRESULT result = 0;
        manager_.MessageHandler(message, wParam, lParam, result);
    }
    // A mouse message at a client point; the table of cases below reaches states with them.
    void Mouse(std::uint32_t message, int x, int y) { Send(message, 0, MakePointParam(x, y)); }

    // Declared before the manager, so it is constructed first and destroyed last, and is there for
    // the manager's whole life.
    testing::FakeHost host_;
    fs::path folder_;
    CPaintManagerUI manager_;
};

// The sprite is 126 wide and holds three cells of 42: pushed at 0, hot at 42, normal at 84. The
// disabled state takes a single pixel instead, so that it cannot be confused with the pushed cell
// that starts at the same corner. Each state also has its own text colour.
TEST_F(ControlPaint, AButtonDrawsTheSpriteCellAndTheTextColourOfItsState) {
    constexpr std::u16string_view BUTTON = uR"(<Window size="200,100"><VerticalLayout>
        <Button name="b" float="true" pos="10,10,52,34" text="OK"
          normalimage="file='sprite.png' source='84,0,126,24'" hotimage="file='sprite.png' source='42,0,84,24'"
          pushedimage="file='sprite.png' source='0,0,42,24'" disabledimage="file='sprite.png' source='0,0,1,1'"
          textcolor="#FF000001" hottextcolor="#FF000002" pushedtextcolor="#FF000003" disabledtextcolor="#FF000004" />
        </VerticalLayout></Window>)";
    const struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the fixture as an
        // argument. They use its members through a ControlPaint reference, which a derived test
        // class could not do if those members were protected.
        void (*reach)(ControlPaint&);
        UiRect cell;
        std::uint32_t textColor;
    } cases[] = {
        {"normal", [](ControlPaint&) {}, {84, 0, 126, 24}, 0xFF000001},
        {"hot", [](ControlPaint& t) { t.Mouse(WM_MOUSEMOVE, 20, 20); }, {42, 0, 84, 24}, 0xFF000002},
        {"pushed",
         [](ControlPaint& t) {
             t.Mouse(WM_MOUSEMOVE, 20, 20);
             t.Mouse(WM_LBUTTONDOWN, 20, 20);
         },
         {0, 0, 42, 24},
         0xFF000003},
        {"pressed, then dragged off: hot while the mouse is held",
         [](ControlPaint& t) {
             t.Mouse(WM_MOUSEMOVE, 20, 20);
             t.Mouse(WM_LBUTTONDOWN, 20, 20);
             // The point 150,80 lies outside the button's 10,10,52,34. While the button is held
             // this gives the hot cell, neither the pushed nor the normal one.
             t.Mouse(WM_MOUSEMOVE, 150, 80);
         },
         {42, 0, 84, 24},
         0xFF000002},
        {"released outside: normal again",
         [](ControlPaint& t) {
             t.Mouse(WM_MOUSEMOVE, 20, 20);
             t.Mouse(WM_LBUTTONDOWN, 20, 20);
             t.Mouse(WM_MOUSEMOVE, 150, 80);
             t.Mouse(WM_LBUTTONUP, 150, 80);
             // The state is checked after one more move with the mouse button up; the moment
             // between the release and this move is not covered.
             t.Mouse(WM_MOUSEMOVE, 150, 80);
         },
         {84, 0, 126, 24},
         0xFF000001},
        {"disabled", [](ControlPaint& t) { t.manager_.FindControl(u"b")->SetEnabled(false); }, {0, 0, 1, 1}, 0xFF000004},
    };
    for (const Case& c : cases) {
        // A new button for each case, since a pushed or disabled state would otherwise carry over
        // into the next one.
        Build(BUTTON);
        c.reach(*this);
        const RecordingCanvas canvas = Paint();
        const std::vector<DrawCall> pictures = canvas.Of(DrawKind::PICTURE);
        // Exactly one picture: the state's image replaces the normal one and is not laid over it.
        ASSERT_EQ(pictures.size(), 1u) << c.name;
        EXPECT_EQ(pictures[0].source, c.cell) << c.name;
        EXPECT_EQ(pictures[0].rect, (UiRect{10, 10, 52, 34})) << c.name;
        const std::vector<DrawCall> texts = canvas.Of(DrawKind::TEXT);
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0].text, u"OK") << c.name;
        EXPECT_EQ(texts[0].color, c.textColor) << c.name;
        EXPECT_EQ(texts[0].style, DT_SINGLELINE | DT_VCENTER | DT_CENTER) << c.name;
    }
}

TEST_F(ControlPaint, RoundedCornersClipTheInsideAndTheFocusMarkFollowsTab) {
    Build(uR"(<Window size="200,100"><VerticalLayout>
        <Button name="round" height="40" bkcolor="#FF102030" bkcolor2="#FF405060" borderround="8,6"
                bordersize="2" bordercolor="#FF0000FF" />
        <Button name="plain" height="40" bkcolor="#80FFFFFF" />
        </VerticalLayout></Window>)");
    const UiRect round{0, 0, 200, 40};
    const UiRect plain{0, 40, 200, 80};
    RecordingCanvas canvas = Paint();
    // Gives the index of the first matching call, or the number of calls when there is none.
    // Comparing two indexes therefore compares drawing order, and an index equal to the count
    // means "not drawn".
    const auto at = [&](DrawKind kind, const UiRect& rect) {
        return std::find_if(canvas.calls.begin(), canvas.calls.end(),
                            [&](const DrawCall& call) { return call.kind == kind && call.rect == rect; }) -
               canvas.calls.begin();
    };
    const auto clip = at(DrawKind::PUSH_ROUND_CLIP, round);
    const auto gradient = at(DrawKind::GRADIENT, round);
    const auto border = at(DrawKind::BORDER, round);
    // A missing border would have the count as its index, so the test stops here before that index
    // is used to read a call below.
    ASSERT_LT(border, std::ssize(canvas.calls));
    EXPECT_LT(clip, gradient) << "the background is clipped to the corners";
    EXPECT_EQ(canvas.calls[static_cast<std::size_t>(clip)].round, (UiSize{8, 6}));
    EXPECT_EQ(canvas.calls[static_cast<std::size_t>(gradient)].color, 0xFF102030u);
    EXPECT_EQ(canvas.calls[static_cast<std::size_t>(gradient)].color2, 0xFF405060u);
    // The search starts at the gradient, so a clip popped earlier cannot be taken for the one
    // around the background.
    const auto pop = std::find_if(canvas.calls.begin() + gradient, canvas.calls.end(),
                                  [](const DrawCall& call) { return call.kind == DrawKind::POP_CLIP; }) -
                     canvas.calls.begin();
    EXPECT_LT(pop, border) << "the border lies over the corners, unclipped";
    EXPECT_EQ(canvas.calls[static_cast<std::size_t>(border)].size, 2);
    EXPECT_EQ(canvas.calls[static_cast<std::size_t>(border)].round, (UiSize{8, 6}));
    EXPECT_EQ(at(DrawKind::PUSH_ROUND_CLIP, plain), std::ssize(canvas.calls)) << "square corners need no clip";
    const std::vector<DrawCall> fills = canvas.Of(DrawKind::FILL);
    // Just the plain button gives a fill. The other one has two background colours and is drawn as
    // a gradient.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, plain);
    EXPECT_EQ(fills[0].color, 0x80FFFFFFu);
    EXPECT_TRUE(canvas.Of(DrawKind::FOCUS_RECT).empty()) << "no mark before the keyboard is used";

    // The first Tab reaches the upper button and the second the lower one. The mark sits 3 pixels
    // inside the button: 3,3,197,37 and then 3,43,197,77. A single mark per paint shows that it
    // left the previous button.
    for (const UiRect& focused : {round, plain}) {
        Send(WM_KEYDOWN, VK_TAB, 1);
        canvas = Paint();
        const std::vector<DrawCall> marks = canvas.Of(DrawKind::FOCUS_RECT);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].rect, focused.Deflated({3, 3, 3, 3}));
    }
    Mouse(WM_LBUTTONDOWN, 100, 20);
    Mouse(WM_LBUTTONUP, 100, 20);
    EXPECT_TRUE(Paint().Of(DrawKind::FOCUS_RECT).empty()) << "a click hides the mark";
}

TEST_F(ControlPaint, AProgressBarStretchesItsPictureOverTheFilledShare) {
    // The share is (value - min) / (max - min) of the length. With 0 to 1000 and 455 it is 200 *
    // 455 / 1000 = 91 pixels, and with -50 to 50 the value 0 is half, 100 pixels. 150 of 100 stops
    // at the full 200, while -5 and a range of zero length draw nothing. The vertical bar fills
    // from the bottom: 25 percent of 20 is 5, so it starts at 15.
    const struct Case {
        const char* attributes;
        int value;
        UiRect filled;  // empty: nothing drawn
    } cases[] = {
        {"min=\"0\" max=\"100\"", 50, {0, 0, 100, 20}},
        {"min=\"0\" max=\"1000\"", 455, {0, 0, 91, 20}},
        {"min=\"-50\" max=\"50\"", 0, {0, 0, 100, 20}},
        {"min=\"0\" max=\"100\"", 150, {0, 0, 200, 20}},
        {"min=\"0\" max=\"100\"", -5, {}},
        {"min=\"100\" max=\"100\"", 100, {}},
        {"min=\"0\" max=\"100\" hor=\"false\"", 25, {0, 15, 200, 20}},
    };
    for (const Case& c : cases) {
        std::u16string markup = u"<Window size=\"200,20\"><Progress name=\"p\" foreimage=\"fill.png\" ";
        // The attributes are plain ASCII, so widening them one character at a time gives valid
        // UTF-16.
        for (const char* a = c.attributes; *a; ++a) markup += static_cast<char16_t>(*a);
        markup += u" /></Window>";
        Build(markup);
        // The value is set after the build, when the range from the markup is already in place.
        // The cast is unchecked and relies on "p" naming the Progress element.
        static_cast<CProgressUI*>(manager_.FindControl(u"p"))->SetValue(c.value);
        const std::vector<DrawCall> pictures = Paint().Of(DrawKind::PICTURE);
        if (c.filled.IsEmpty()) {
            EXPECT_TRUE(pictures.empty()) << c.attributes << " value " << c.value;
            continue;
        }
        ASSERT_EQ(pictures.size(), 1u) << c.attributes << " value " << c.value;
        EXPECT_EQ(pictures[0].rect, c.filled) << c.attributes << " value " << c.value;
        // The 10 by 10 source stays whole whatever the share, so the picture is stretched to the
        // filled part and not cropped to it.
        EXPECT_EQ(pictures[0].source, (UiRect{0, 0, 10, 10})) << "the whole picture";
    }
}

TEST_F(ControlPaint, MarkupRunsAreMeasuredAndPlacedOnTheirLines) {
    // The entities decode to tags: "ab" in bold, "cd" in red, a line break, then "efg". Each
    // change of style or line starts a new run.
    Build(uR"(<Window size="200,40"><Label name="l" showhtml="true" align="center" textcolor="#FF112233"
        text="&lt;b&gt;ab&lt;/b&gt;&lt;c #FFFF0000&gt;cd&lt;/c&gt;&lt;n&gt;efg" /></Window>)");
    const RecordingCanvas canvas = Paint();
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.Of(DrawKind::PUSH_CLIP).at(0).rect, (UiRect{0, 0, 200, 40}));
    const std::vector<DrawCall> runs = canvas.Of(DrawKind::TEXT_RUN);
    ASSERT_EQ(runs.size(), 3u);
    // Default font: 12 pixels, 6 per unit (7 bold), ascent 12, lines of 15. Two lines, centred.
    const struct Expected {
        std::u16string_view text;
        UiPoint origin;
        bool bold;
        std::uint32_t color;
    } expected[] = {
        {u"ab", {87, 17}, true, 0xFF112233},
        {u"cd", {101, 17}, false, 0xFFFF0000},
        {u"efg", {91, 32}, false, 0xFF112233},
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << i;
        EXPECT_EQ(runs[i].origin, expected[i].origin) << i;
        EXPECT_EQ(runs[i].font.bold, expected[i].bold) << i;
        EXPECT_EQ(runs[i].color, expected[i].color) << i;
    }
}

TEST_F(ControlPaint, AListDrawsTheRowsInViewOnly) {
    Build(uR"(<Window size="200,100"><List name="list" itemheight="20" itembkcolor="#FFEEEEEE" itemaltbk="true">
        <ListHeader height="20"><ListHeaderItem width="200" text="name" /></ListHeader></List></Window>)");
    auto* list = static_cast<CListUI*>(manager_.FindControl(u"list"));
    for (int i = 0; i < 50; ++i) {
        auto* row = new CListTextElementUI;
        list->Add(row);
        std::u16string text = u"row ";
        for (const char c : std::to_string(i)) text += static_cast<char16_t>(c);
        row->SetText(0, text);
    }
    // Paints anew on each call, so the result follows the current scroll position. The prefix test
    // keeps the header's caption out.
    const auto rowsDrawn = [&] {
        std::vector<std::u16string> texts;
        for (const DrawCall& call : Paint().Of(DrawKind::TEXT)) {
            if (call.text.starts_with(u"row ")) texts.push_back(call.text);
        }
        return texts;
    };
    // The header takes 20 of the 100 pixels, which leaves 80 for four rows of 20.
    EXPECT_EQ(rowsDrawn(), (std::vector<std::u16string>{u"row 0", u"row 1", u"row 2", u"row 3"}));
    list->SetScrollPos(30);
    // Scrolled by 30, the view covers 30 to 110 of the rows. Row 1 (20 to 40) and row 5 (100 to
    // 120) are half visible and still drawn, so five rows appear.
    EXPECT_EQ(rowsDrawn(), (std::vector<std::u16string>{u"row 1", u"row 2", u"row 3", u"row 4", u"row 5"}));
    // Even rows fill with the item colour; odd ones show the list through.
    std::vector<UiRect> filled;
    for (const DrawCall& call : Paint().Of(DrawKind::FILL)) {
        if (call.color == 0xFFEEEEEEu) filled.push_back(call.rect);
    }
    // Of rows 1 to 5 in view, 2 and 4 are even. Their rectangles are asked for at the same scroll
    // position as the paint, as they would not match at another.
    EXPECT_EQ(filled, (std::vector<UiRect>{list->GetRowRect(2), list->GetRowRect(4)}));
}

}  // namespace
}  // namespace quillon
