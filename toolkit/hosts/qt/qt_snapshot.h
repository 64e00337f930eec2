#pragma once
// What a window paints, as an image: every pixel of the client area, and the
// pixels outside the window's shape left transparent. Works for hidden and
// offscreen windows alike, embedded widgets (the web view) included. The
// image has the window's device pixel ratio.
#include <QImage>

namespace quillon {

class CWindowWnd;

QImage RenderWindow(CWindowWnd& window);

}  // namespace quillon
