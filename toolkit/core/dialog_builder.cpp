/*
 * Turns layout markup into a tree of controls and passes window-wide settings to the paint manager
 * on the way. The entry point decides whether its text is the markup itself or a resource name,
 * and a short-lived reader parses the bytes with pugixml. The reader walks the elements
 * recursively, asking the built-in factory for each control first and the callback second. Until
 * the tree is finished it is held by unique_ptr, so an abandoned read frees what was made; only
 * then is it released to the parent container or the caller.
 */
#include "toolkit/core/dialog_builder.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>

#include "platform/utf.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/container.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layouts.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/list_header.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/core/attribute_values.h"
#include "toolkit/core/paint_manager.h"

namespace quillon {
namespace {

// Both pointers are borrowed and may be null. Without a callback, unknown elements make no
// control; without a manager, Window attributes and Font elements have no effect.
class LayoutReader {
public:
    LayoutReader(IDialogBuilderCallback* callback, CPaintManagerUI* manager) : m_callback(callback), m_manager(manager) {}

    // Null when the markup is not well-formed or its first element makes no control.
    std::unique_ptr<CControlUI> Read(const void* bytes, std::size_t size) {
        pugi::xml_document document;
        if (!document.load_buffer(bytes, size)) return nullptr;
        const pugi::xml_node top = document.document_element();
        if (!top) return nullptr;
        // Markup may also be a bare control such as a single VerticalLayout. That element is then
        // the root itself, and no window attributes or fonts are read.
        if (std::string_view(top.name()) != "Window") return ReadControl(top);
        ApplyWindowAttributes(top);
        std::unique_ptr<CControlUI> root;
        for (const pugi::xml_node child : top.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "Font") {
                AddFont(child);
            } else if (!root) {
                // The first element that makes a control becomes the root. With Font, Foo,
                // VerticalLayout, Label and no callback, Foo gives null, VerticalLayout becomes
                // the root and Label is passed over. A Font placed after the root is still added.
                root = ReadControl(child);
            }
        }
        return root;
    }

private:
    // The element and its subtree; null when the element is no control.
    std::unique_ptr<CControlUI> ReadControl(const pugi::xml_node element) {
        // An element that makes no control drops its whole subtree, because its children are not
        // looked at.
        std::unique_ptr<CControlUI> control(Make(Utf8ToUtf16(element.name())));
        if (!control) return nullptr;
        for (const pugi::xml_attribute attribute : element.attributes()) {
            control->SetAttribute(Utf8ToUtf16(attribute.name()), Utf8ToUtf16(attribute.value()));
        }
        // Null for a control that cannot hold children. Its child elements are still read, but
        // what they make is destroyed at the end of each loop pass.
        auto* container = dynamic_cast<CContainerUI*>(control.get());
        for (const pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            std::unique_ptr<CControlUI> made = ReadControl(child);
            // The child arrives with its attributes set and its own subtree in place; release
            // passes its ownership to the container.
            if (made && container) container->Add(made.release());
        }
        return control;
    }

    // Built-in names win, so a callback cannot replace "Button", only add names that the factory
    // lacks.
    CControlUI* Make(std::u16string_view element) const {
        if (CControlUI* control = CDialogBuilder::CreateControl(element)) return control;
        return m_callback ? m_callback->CreateControl(element) : nullptr;
    }

    void ApplyWindowAttributes(const pugi::xml_node window) {
        if (!m_manager) return;
        // Stays empty when there is no size attribute, and then the window is not resized.
        std::optional<UiSize> size;
        for (const pugi::xml_attribute attribute : window.attributes()) {
            const std::string_view name = attribute.name();
            const std::u16string value = Utf8ToUtf16(attribute.value());
            if (name == "size") {
                size = ParseSize(value);
            } else if (name == "caption") {
                m_manager->SetCaptionRect(ParseRect(value));
            } else if (name == "roundcorner") {
                const UiSize corner = ParseSize(value);
                m_manager->SetRoundCorner(corner.cx, corner.cy);
            } else if (name == "sizebox") {
                m_manager->SetSizeBox(ParseRect(value));
            } else if (name == "mininfo") {
                const UiSize minimum = ParseSize(value);
                m_manager->SetMinInfo(minimum.cx, minimum.cy);
            }
        }
        // Last, so the resize that follows already sees the corners and the caption.
        if (size) m_manager->SetInitSize(size->cx, size->cy);
    }

    void AddFont(const pugi::xml_node font) {
        if (!m_manager) return;
        // An absent attribute reads as empty text, since pugixml gives a null attribute the value
        // "".
        const auto text = [&](const char* name) { return Utf8ToUtf16(font.attribute(name).value()); };
        const std::u16string face = text("name");
        const int size = ParseInt(text("size"));
        const bool bold = ParseBool(text("bold"));
        const bool underline = ParseBool(text("underline"));
        const bool italic = ParseBool(text("italic"));
        // Order in the markup decides the index: the third Font element becomes font 2 if the
        // table was empty before.
        m_manager->AddFont(face, size, bold, underline, italic);
        // The default font also has its own place in the table, so marking a font as default does
        // not shift the indexes of those after it.
        if (ParseBool(text("default"))) m_manager->SetDefaultFont(face, size, bold, underline, italic);
    }

    IDialogBuilderCallback* m_callback;
    CPaintManagerUI* m_manager;
};

}  // namespace

// Names are compared exactly, so "button" gives null here. The caller owns the new control.
CControlUI* CDialogBuilder::CreateControl(std::u16string_view element) {
    if (element == u"Control") return new CControlUI;
    if (element == u"Container") return new CContainerUI;
    if (element == u"VerticalLayout") return new CVerticalLayoutUI;
    if (element == u"HorizontalLayout") return new CHorizontalLayoutUI;
    if (element == u"Button") return new CButtonUI;
    if (element == u"Label") return new CLabelUI;
    if (element == u"Text") return new CTextUI;
    if (element == u"Edit") return new CEditUI;
    if (element == u"Progress") return new CProgressUI;
    if (element == u"List") return new CListUI;
    if (element == u"ListHeader") return new CListHeaderUI;
    if (element == u"ListHeaderItem") return new CListHeaderItemUI;
    if (element == u"ListTextElement") return new CListTextElementUI;
    if (element == u"WebBrowser") return new CWebBrowserUI;
    return nullptr;
}

CControlUI* CDialogBuilder::Create(std::u16string_view xml, const char16_t*, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
    std::unique_ptr<CControlUI> root;
    LayoutReader reader(callback, manager);
    // Only the very first character is tested: "<Window" is markup, while text with a space before
    // the "<" is looked up as a resource name.
    if (!xml.empty() && xml.front() == u'<') {
        const std::string markup = Utf16ToUtf8(xml);
        root = reader.Read(markup.data(), markup.size());
    } else if (const auto resource = CPaintManagerUI::LoadResource(xml)) {
        root = reader.Read(resource->data(), resource->size());
    }
    // Checked before the parent is touched, so a failed read leaves the parent as it was.
    if (!root) return nullptr;
    // The cast is null for a missing parent and for one that is no container; in both cases the
    // caller receives the root and owns it.
    if (auto* container = dynamic_cast<CContainerUI*>(parent)) {
        CControlUI* shown = root.get();
        return container->Add(root.release()) ? shown : nullptr;
    }
    return root.release();
}

}  // namespace quillon
