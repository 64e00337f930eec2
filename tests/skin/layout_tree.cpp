/*
 * Reads a layout document into a tree of elements, which tests then search by place or list in
 * full. Both ways start at the root control as place 1 and count children from 1, so a place
 * printed by ListPlaces can be given to AtPlace. Font elements directly under the window take no
 * part in this numbering.
 */
#include "tests/skin/layout_tree.h"

#include <QXmlStreamReader>

namespace quillon::test {
namespace {

// The reader must stand on a start element and is left on the matching end element, so the
// caller's loop goes on with the next sibling. A syntax error also ends the loop; the partial tree
// is then thrown away by ParseLayout.
LayoutElement ReadElement(QXmlStreamReader& reader) {
    LayoutElement element{reader.name().toString(), reader.attributes(), {}};
    while (reader.readNextStartElement()) element.children.push_back(ReadElement(reader));
    return element;
}

void CollectPlaces(const LayoutElement& element, const QString& place, std::vector<QString>& out) {
    // Trimming removes the space left at the end when an element has no name attribute.
    out.push_back(QString("%1 %2 %3").arg(place, element.element, element.Attribute("name")).trimmed());
    for (std::size_t i = 0; i < element.children.size(); ++i) {
        CollectPlaces(element.children[i], place + "." + QString::number(i + 1), out);
    }
}

}  // namespace

const LayoutElement* Layout::RootControl() const {
    for (const LayoutElement& child : window.children) {
        if (child.element != "Font") return &child;
    }
    return nullptr;
}

// The pointers lead into this Layout and are valid only while it lives unchanged.
std::vector<const LayoutElement*> Layout::Fonts() const {
    std::vector<const LayoutElement*> fonts;
    for (const LayoutElement& child : window.children) {
        if (child.element == "Font") fonts.push_back(&child);
    }
    return fonts;
}

const LayoutElement* Layout::AtPlace(const QString& place) const {
    const QStringList steps = place.split('.');
    if (steps.value(0) != "1") return nullptr;
    const LayoutElement* element = RootControl();
    for (qsizetype i = 1; element && i < steps.size(); ++i) {
        // "1.2.4" takes index 1 and then index 3. A step of 0 or one that is not a number becomes
        // 0 - 1, which wraps to a huge index, and the range check below turns it into null.
        const std::size_t index = steps[i].toUInt() - 1;
        element = index < element->children.size() ? &element->children[index] : nullptr;
    }
    return element;
}

std::optional<Layout> ParseLayout(const QByteArray& document, QString* error) {
    QXmlStreamReader reader(document);
    Layout layout;
    if (reader.readNextStartElement()) layout.window = ReadElement(reader);
    while (!reader.atEnd()) reader.readNext();  // reach the end to catch trailing garbage
    if (reader.hasError()) {
        *error = reader.errorString();
        return std::nullopt;
    }
    return layout;
}

std::vector<QString> ListPlaces(const Layout& layout) {
    std::vector<QString> places;
    if (const LayoutElement* root = layout.RootControl()) CollectPlaces(*root, "1", places);
    return places;
}

}  // namespace quillon::test
