#pragma once

// The pictures of the About box and the splash window, drawn at run time:
// the product's mark (a clock dial whose programmed opening time is marked
// as an arc, around the symbol of a valve) and its name.

#include <QImage>
#include <QPixmap>
#include <QString>

namespace vantrel::mainwindow::about {

// The mark alone, size by size pixels, on a transparent ground: the
// program's icon is rendered from it at build time.
[[nodiscard]] QImage markImage(int size);

// The About box's picture: the mark alone, size by size pixels.
[[nodiscard]] QPixmap aboutPicture(int size = 96);

// The splash picture: the mark, the product's name, what it is, and
// version (a text such as "Version 1.7.0").
[[nodiscard]] QPixmap splashPicture(const QString& name, const QString& version);

} // namespace vantrel::mainwindow::about
