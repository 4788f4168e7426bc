// Lets a widget that is repainted on its own, often, paint what lies under it itself.
//
// A widget that does not cover its whole rectangle (a line edit's rounded corners) makes Qt paint
// every widget beneath it first, from the window down, at each of its repaints. The analyzer's
// testfield is repainted synchronously at every step of a run; with this it keeps a picture of what
// its ancestors paint under it, drawn by their own painting and taken again whenever its place or
// look may have changed, and puts that picture down before it paints, so that each repaint is the
// field's alone. A line edit's frame, which its style draws with antialiased rounded corners at
// every paint, is drawn once onto that picture and put down with it while what it is drawn from
// stays the same; only the text is drawn anew. The pixels are the same as before.
#pragma once

class QWidget;

namespace kvr {

void paintOwnBackground(QWidget* widget);

}  // namespace kvr
