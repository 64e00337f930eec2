/*
 * Turns layout markup into a tree of controls in one forward pass over the XML.
 * CDialogBuilder::Create gets the bytes, from the text itself or from a resource, and lets
 * LayoutReader read them; ReadControl calls itself for nested elements and makes each control
 * through CreateControl or the caller's callback. Window settings and fonts go to the paint
 * manager as they are met, before the controls that follow them are built. The root is held by a
 * unique_ptr until reading ends, then passes to the parent container or the caller.
 */
#include "toolkit/core/dialog_builder.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <memory>
#include <optional>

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

// Borrows the characters without copying, so the result is valid only as long as the string behind
// the QStringView.
std::u16string_view View(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

class LayoutReader {
public:
    LayoutReader(const QByteArray& bytes, IDialogBuilderCallback* callback, CPaintManagerUI* manager)
        : m_xml(bytes), m_callback(callback), m_manager(manager) {}

    std::unique_ptr<CControlUI> Read() {
        if (!m_xml.readNextStartElement()) return nullptr;
        std::unique_ptr<CControlUI> root;
        if (m_xml.name() == u"Window") {
            ApplyWindowAttributes();
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"Font") {
                    AddFont();
                    m_xml.skipCurrentElement();
                } else if (!root) {
                    // The first element that yields a control becomes the root; after an unknown
                    // one root is still null and the next sibling is tried. Once there is a root,
                    // further controls are skipped, while Font elements are still read.
                    root = ReadControl();
                } else {
                    m_xml.skipCurrentElement();
                }
            }
        } else {
            root = ReadControl();
        }
        // An error met while reading gives null even when a root was built, and the unique_ptr
        // then deletes that root.
        if (m_xml.hasError()) return nullptr;
        return root;
    }

private:
    // Reads the current element and its subtree; null when the element is no control.
    std::unique_ptr<CControlUI> ReadControl() {
        std::unique_ptr<CControlUI> control(Make(View(m_xml.name())));
        if (!control) {
            // The element must be consumed to its end, or the caller's loop would take its
            // children for siblings.
            m_xml.skipCurrentElement();
            return nullptr;
        }
        // Attributes must be read before the loop below, which moves the reader on to the next
        // element.
        for (const QXmlStreamAttribute& attribute : m_xml.attributes()) {
            control->SetAttribute(View(attribute.name()), View(attribute.value()));
        }
        auto* container = dynamic_cast<CContainerUI*>(control.get());
        while (m_xml.readNextStartElement()) {
            std::unique_ptr<CControlUI> child = ReadControl();
            // A child of a control that is no container is still read, to keep the reader in step,
            // and then deleted.
            if (child && container) container->Add(child.release());
        }
        return control;
    }

    CControlUI* Make(std::u16string_view element) const {
        // Toolkit names come first, so the callback cannot replace a built-in element.
        if (CControlUI* control = CDialogBuilder::CreateControl(element)) return control;
        return m_callback ? m_callback->CreateControl(element) : nullptr;
    }

    void ApplyWindowAttributes() {
        if (!m_manager) return;
        std::optional<UiSize> size;
        for (const QXmlStreamAttribute& attribute : m_xml.attributes()) {
            const std::u16string_view name = View(attribute.name());
            const std::u16string_view value = View(attribute.value());
            if (name == u"size") {
                size = ParseSize(value);
            } else if (name == u"caption") {
                m_manager->SetCaptionRect(ParseRect(value));
            } else if (name == u"roundcorner") {
                const UiSize corner = ParseSize(value);
                m_manager->SetRoundCorner(corner.cx, corner.cy);
            } else if (name == u"sizebox") {
                m_manager->SetSizeBox(ParseRect(value));
            } else if (name == u"mininfo") {
                const UiSize minimum = ParseSize(value);
                m_manager->SetMinInfo(minimum.cx, minimum.cy);
            }
        }
        // Last, so the resize that follows already sees the corners and the caption.
        if (size) m_manager->SetInitSize(size->cx, size->cy);
    }

    void AddFont() {
        if (!m_manager) return;
        // This copy keeps alive the strings that face points into. An absent attribute gives an
        // empty view, so size falls back to 0 and the flags to false.
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const std::u16string_view face = View(attributes.value(QStringLiteral("name")));
        const int size = ParseInt(View(attributes.value(QStringLiteral("size"))));
        const bool bold = ParseBool(View(attributes.value(QStringLiteral("bold"))));
        const bool underline = ParseBool(View(attributes.value(QStringLiteral("underline"))));
        const bool italic = ParseBool(View(attributes.value(QStringLiteral("italic"))));
        m_manager->AddFont(face, size, bold, underline, italic);
        if (ParseBool(View(attributes.value(QStringLiteral("default"))))) m_manager->SetDefaultFont(face, size, bold, underline, italic);
    }

    QXmlStreamReader m_xml;
    IDialogBuilderCallback* m_callback;
    CPaintManagerUI* m_manager;
};

}  // namespace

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
    QByteArray bytes;
    // Only the very first character decides: markup with a leading blank is looked up as a
    // resource name.
    if (!xml.empty() && xml.front() == u'<') {
        bytes = QString::fromUtf16(xml.data(), static_cast<qsizetype>(xml.size())).toUtf8();
    } else {
        const auto resource = CPaintManagerUI::LoadResource(xml);
        if (!resource) return nullptr;
        bytes = QByteArray(reinterpret_cast<const char*>(resource->data()), static_cast<qsizetype>(resource->size()));
    }
    std::unique_ptr<CControlUI> root = LayoutReader(bytes, callback, manager).Read();
    if (!root) return nullptr;
    // A parent that is not a container is ignored, and the caller gets the root to own.
    if (auto* container = dynamic_cast<CContainerUI*>(parent)) {
        // Taken before the release, which leaves root empty.
        CControlUI* shown = root.get();
        return container->Add(root.release()) ? shown : nullptr;
    }
    return root.release();
}

}  // namespace quillon
