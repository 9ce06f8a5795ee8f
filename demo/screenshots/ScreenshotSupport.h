#pragma once

// What the screenshot programs share: their start (the application's name
// and style, the output folder of their one argument) and the saving of a
// window to a PNG file.

#include <QDir>
#include <QString>

#include <optional>

class QWidget;

namespace vantrel::demo::screenshots {

// Names the application "Vantrel" with the Fusion style, and makes the
// output folder that the program's one argument names. Without it, or when
// the folder cannot be made, says why on the error output and gives
// nothing; exitCode is then the code to end with.
[[nodiscard]] std::optional<QDir> start(int argc, char* argv[], const char* program, int& exitCode);

// Lets the window lay itself out, saves it to path and says so.
[[nodiscard]] bool save(QWidget& widget, const QString& path);

} // namespace vantrel::demo::screenshots
