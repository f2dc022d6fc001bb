// Pictures on memory that is used again.  A window picture that is
// replaced (its window resized or closed) gives its memory back, and the
// next picture that fits takes it.  On some virtual machines the first
// write to fresh memory costs tens of microseconds a 4 KB page, about 10 ms
// for the picture of a plot window, while memory written before costs
// nothing; a run opens its plot windows anew.
#pragma once

#include <QImage>
#include <QSize>

namespace qv::gui {

// A QImage::Format_RGB32 image of the size, its pixels undefined.  Its
// memory goes back to the pool when the last copy of the image is gone.
QImage PooledImage(QSize size);

// Writes count blocks for pictures of the size once and keeps them for the
// next pictures (at the program's start: the plot windows of the first
// run then paint into memory written before, not into fresh pages).
void PrepareImageMemory(QSize size, int count);

// Bytes the pool holds for the next pictures.
size_t PooledImageBytes();

}  // namespace qv::gui
