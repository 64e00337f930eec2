#include "toolkit/hosts/qt/qt_text.h"

#include <QStringList>
#include <deque>
#include <utility>

#include "toolkit/core/path_elision.h"
#include "toolkit/hosts/qt/qt_geometry.h"

namespace quillon {
namespace {

// Faces that carry Chinese glyphs on the systems we build for, tried after the
// layout's own face when that one is not installed.
const QStringList& CjkFallbacks() {
    static const QStringList faces{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                                   QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
                                   QStringLiteral("PingFang SC"), QStringLiteral("Microsoft YaHei")};
    return faces;
}

QFont MakeQFont(const UiFont& description) {
    QFont font;
    QStringList families;
    if (!description.face.empty()) families << ToQString(description.face);
    families << CjkFallbacks();
    font.setFamilies(families);
    font.setPixelSize(description.pixelSize);
    font.setBold(description.bold);
    font.setUnderline(description.underline);
    font.setItalic(description.italic);
    return font;
}

class MetricsWidths : public TextWidths {
public:
    explicit MetricsWidths(const QFontMetrics& metrics) : m_metrics(metrics) {}
    int Width(std::u16string_view text) const override { return m_metrics.horizontalAdvance(RawText(text)); }
    std::u16string ElideMiddle(std::u16string_view text, int width) const override {
        return FromQString(m_metrics.elidedText(RawText(text), Qt::ElideMiddle, width));
    }

private:
    const QFontMetrics& m_metrics;
};

}  // namespace

const QFont& QtFont(const UiFont& font) {
    // A handful of descriptions per skin; a deque keeps the fonts where they are.
    static std::deque<std::pair<UiFont, QFont>> fonts;
    for (const auto& [description, made] : fonts) {
        if (description == font) return made;
    }
    return fonts.emplace_back(font, MakeQFont(font)).second;
}

QString ElidePath(const QString& text, const QFontMetrics& metrics, int width) {
    return ToQString(ElidePath(ViewOf(text), MetricsWidths(metrics), width));
}

}  // namespace quillon
