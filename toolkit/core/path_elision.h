#pragma once
// Shortening a path to a width the way a file manager does: the beginning and
// the last name stay, the middle gives way to an ellipsis.
#include <QString>

class QFontMetrics;

namespace quillon {

// The text unchanged when it fits. Otherwise as much of its beginning as fits,
// "…", and its last name (a file, or the last folder of a path that ends in a
// separator) with the separator before it; a last name that is too wide on its
// own keeps its start and its end.
QString ElidePath(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace quillon
