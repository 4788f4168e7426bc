// The picture of a shown window, for saving it. Under the offscreen platform the window's pixels
// are the platform's own copy of what it last drew, so the picture is read back from there and
// taking it costs no second painting of the window. On a display a read-back could hold other
// windows lying over it, so there, and wherever the platform gives nothing back, the window is
// drawn again for the picture.
#pragma once

#include <QPixmap>

class QWidget;

namespace kvr {

// Lets the window paint what it still has pending first, so the picture shows its state now.
QPixmap windowPicture(QWidget& window);

}  // namespace kvr
