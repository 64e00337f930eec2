/*
 * Keeps one window's control tree, with its layout, painting, fonts, images and focus, and passes
 * control notifications on to listeners. Changes only set a flag or invalidate an area; the tree
 * is laid out again when someone paints, hit-tests or asks for it. The hot, captured and focused
 * controls are plain pointers into the tree, so they must be cleared before their control goes.
 * Resources and the program instance are shared by all windows through static functions.
 */
#include "toolkit/core/paint_manager.h"

#include <algorithm>

#include "toolkit/controls/control.h"
#include "toolkit/core/resource_source.h"
#include "toolkit/core/ui_host.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {
namespace {

constexpr int DEFAULT_FONT_SIZE = 12;

// A function-local static is set up on first use, so it does not depend on the initialisation
// order of other source files.
InstanceHandle& TheInstance() {
    static InstanceHandle instance = nullptr;
    return instance;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() : m_defaultFont(MakeFont(u"", DEFAULT_FONT_SIZE, false, false, false)) {}

CPaintManagerUI::~CPaintManagerUI() {
    // Controls reap themselves from this manager while the tree goes.
    m_root.reset();
}

void CPaintManagerUI::SetInstance(InstanceHandle instance) { TheInstance() = instance; }

InstanceHandle CPaintManagerUI::GetInstance() { return TheInstance(); }

CDuiString CPaintManagerUI::GetInstancePath() {
    UiHost* host = GetUiHost();
    return host ? host->GetInstancePath() : CDuiString();
}

void CPaintManagerUI::SetResourcePath(std::u16string_view path) { ResourceSource::SetFolder(path); }

const CDuiString& CPaintManagerUI::GetResourcePath() { return ResourceSource::Folder(); }

void CPaintManagerUI::SetResourceZip(const void* data, std::size_t size) { ResourceSource::SetZip(data, size); }

std::optional<std::vector<std::uint8_t>> CPaintManagerUI::LoadResource(std::u16string_view name) {
    return ResourceSource::Read(name);
}

void CPaintManagerUI::Init(WindowHandle window) { m_window = window; }

CWindowWnd* CPaintManagerUI::GetWindow() const { return CWindowWnd::FromHandle(m_window); }

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    // These point into the old tree, which the reset below destroys. That happens for a null root
    // too, which leaves the manager without a tree.
    m_hot = nullptr;
    m_captured = nullptr;
    m_focus = nullptr;
    m_root.reset(root);
    if (!m_root) return false;
    m_root->SetManager(this, nullptr, true);
    m_firstPaintDone = false;
    // Forces a layout even when the client size equals that of the tree before.
    m_updateNeeded = true;
    // Positions are there for whoever asks right after attaching.
    UpdateLayout();
    Invalidate();
    return true;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // A listener added twice would otherwise hear each notification twice.
    if (notifier && std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) {
        m_notifiers.push_back(notifier);
    }
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), notifier), m_notifiers.end());
}

void CPaintManagerUI::SendNotify(CControlUI* sender, std::u16string_view type, WPARAM wParam, LPARAM lParam) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // A notifier may remove itself or others; walk by index over the current list.
    for (std::size_t i = 0; i < m_notifiers.size(); ++i) m_notifiers[i]->Notify(msg);
}

CControlUI* CPaintManagerUI::FindControl(std::u16string_view name) const {
    return m_root && !name.empty() ? m_root->FindControlByName(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(UiPoint point) const {
    if (!m_root) return nullptr;
    // A change not painted yet (a control shown or hidden) must not leave the hit test on old positions.
    const_cast<CPaintManagerUI*>(this)->UpdateLayout();
    return m_root->FindControlAt(point);
}

void CPaintManagerUI::SetInitSize(std::int32_t cx, std::int32_t cy) {
    // Kept even without a window, because GetClientSize falls back on it and a tree can then be
    // laid out before the window exists.
    m_initSize = {cx, cy};
    if (CWindowWnd* window = GetWindow()) window->ResizeClient(cx, cy);
}

UiFont CPaintManagerUI::MakeFont(std::u16string_view face, int pixelSize, bool bold, bool underline, bool italic) {
    return {CDuiString(face), pixelSize > 0 ? pixelSize : DEFAULT_FONT_SIZE, bold, underline, italic};
}

int CPaintManagerUI::AddFont(std::u16string_view face, int pixelSize, bool bold, bool underline, bool italic) {
    m_fonts.push_back(MakeFont(face, pixelSize, bold, underline, italic));
    // The index is the position in the table, so the first font added is 0.
    return static_cast<int>(m_fonts.size()) - 1;
}

void CPaintManagerUI::SetDefaultFont(std::u16string_view face, int pixelSize, bool bold, bool underline, bool italic) {
    m_defaultFont = MakeFont(face, pixelSize, bold, underline, italic);
}

const UiFont& CPaintManagerUI::GetFont(int index) const {
    // Markup runs and controls can pass -1 or an index the layout never defined and still get a
    // usable font. The reference into the table holds only until the next AddFont, which may move
    // the entries.
    if (index < 0 || index >= static_cast<int>(m_fonts.size())) return m_defaultFont;
    return m_fonts[static_cast<std::size_t>(index)];
}

const UiPicture* CPaintManagerUI::GetImage(std::u16string_view name) {
    if (name.empty()) return nullptr;
    const CDuiString key(name);
    auto it = m_images.find(key);
    if (it == m_images.end()) {
        std::unique_ptr<UiPicture> picture;
        UiHost* host = GetUiHost();
        // The picture stays null when the resource is absent or there is no host to decode it.
        if (const auto bytes = LoadResource(name); bytes && host) picture = host->DecodePicture(*bytes);
        // A missing image is remembered too, so it is looked for once.
        it = m_images.emplace(key, std::move(picture)).first;
    }
    // The map owns the picture. Adding more images may move the map's entries around, but not the
    // pictures they point to.
    return it->second.get();
}

void CPaintManagerUI::Invalidate() {
    const UiSize size = GetClientSize();
    Invalidate({0, 0, size.cx, size.cy});
}

void CPaintManagerUI::Invalidate(const UiRect& rect) {
    if (CWindowWnd* window = GetWindow()) window->InvalidateRect(rect);
}

UiSize CPaintManagerUI::GetClientSize() const {
    CWindowWnd* window = GetWindow();
    if (!window) return m_initSize;
    const UiRect client = window->GetClientRect();
    return {client.Width(), client.Height()};
}

void CPaintManagerUI::UpdateLayout() {
    if (!m_root) return;
    const UiSize size = GetClientSize();
    // Both conditions must hold to skip the work: a resized window needs a layout although no
    // control asked for one.
    if (!m_updateNeeded && size == m_layoutSize) return;
    // Cleared before SetPos, so a NeedUpdate called during the layout is kept for the next round.
    m_updateNeeded = false;
    m_layoutSize = size;
    // Containers lay their children out again even when their own rectangle stays.
    m_root->SetPos({0, 0, size.cx, size.cy});
}

void CPaintManagerUI::Render(UiCanvas& canvas, const UiRect& dirty) {
    // Brings positions up to date first, so controls are painted where the current client size
    // puts them.
    UpdateLayout();
    if (m_root && m_root->IsVisible()) m_root->DoPaint(canvas, dirty);
}

// Has to be called before the control's memory is freed. It only compares pointers, so any control
// may be passed, including one that holds none of these roles.
void CPaintManagerUI::ReapObjects(CControlUI* control) {
    if (m_hot == control) m_hot = nullptr;
    if (m_captured == control) m_captured = nullptr;
    if (m_focus == control) m_focus = nullptr;
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_focus) return;
    // The old and the new control are both repainted, as the focus mark leaves one and may appear
    // on the other.
    if (m_focus) m_focus->Invalidate();
    m_focus = control;
    if (m_focus) m_focus->Invalidate();
}

void CPaintManagerUI::ShowFocusMark(bool shown) {
    if (shown == m_focusMarkShown) return;
    m_focusMarkShown = shown;
    // Only the focused control can carry the mark, so nothing else needs repainting.
    if (m_focus) m_focus->Invalidate();
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
    if (!m_root) return false;
    // The focus is listed even when it is no stop any more (disabled, hidden), so the step starts from its place.
    std::vector<CControlUI*> stops;
    m_root->CollectTabStops(stops, m_focus);
    const std::ptrdiff_t count = std::ssize(stops);
    const auto at = std::find(stops.begin(), stops.end(), m_focus);
    // Without a known starting place the search begins just outside the list: -1 forward makes the
    // first step land on 0, and count backward makes it land on the last stop.
    const std::ptrdiff_t from = at != stops.end() ? at - stops.begin() : (forward ? -1 : count);
    // An empty list skips the loop, which also keeps count from being a zero divisor below.
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, so count is added and the
        // remainder taken again. With 3 stops, going back from 0 gives -1, then 2.
        CControlUI* next = stops[static_cast<std::size_t>(((from + (forward ? step : -step)) % count + count) % count)];
        const bool stop = next->IsVisible() && next->IsEnabled() && next->IsTabStop();
        // The last step comes back to the focused control itself. It is accepted only if it is
        // still a usable stop, so a disabled control with no other stops gives false.
        if (next != m_focus || stop) {
            SetFocus(next);
            return true;
        }
    }
    return false;
}

}  // namespace quillon
