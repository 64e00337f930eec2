#pragma once
// Fonts and text measuring for the Qt host: the toolkit's font descriptions
// made into QFonts once, and paths elided with Qt's measurements.
#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "toolkit/core/canvas.h"

namespace quillon {

// The QFont of a description, made once per description (the UI thread only);
// the layout's face first, then faces that carry Chinese glyphs.
const QFont& QtFont(const UiFont& font);

// The toolkit's path elision (toolkit/core/path_elision.h) measured by metrics.
QString ElidePath(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace quillon
