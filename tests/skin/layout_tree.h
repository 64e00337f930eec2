#pragma once
// A layout document read into a small tree, so tests can address controls by
// their place (1.2.4 is the fourth child of the second child of the root control).
#include <QByteArray>
#include <QString>
#include <QXmlStreamAttributes>
#include <optional>
#include <vector>

namespace quillon::test {

struct LayoutElement {
    QString element;
    QXmlStreamAttributes attributes;
    std::vector<LayoutElement> children;

    QString Attribute(const QString& name) const { return attributes.value(name).toString(); }
};

struct Layout {
    LayoutElement window;  // the root; its children are the fonts, then the root control

    const LayoutElement* RootControl() const;
    std::vector<const LayoutElement*> Fonts() const;
    const LayoutElement* AtPlace(const QString& place) const;
};

// Nullopt (with the reader's error in `error`) when the document is not well-formed.
std::optional<Layout> ParseLayout(const QByteArray& document, QString* error);

// Every control under the root control as "place element name", in document order.
std::vector<QString> ListPlaces(const Layout& layout);

}  // namespace quillon::test
