// Renders the program's icon from its own mark (the picture of the About
// box) at the sizes given, as FOLDER/<size>x<size>/apps/NAME.png: the
// layout of an icon theme's folder. Run by the build; it paints into images
// only, so it needs no application object and no display.
//
//   vantrel-render-icons FOLDER NAME SIZE...

#include "mainwindow/about/Pictures.h"

#include <QDir>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: vantrel-render-icons FOLDER NAME SIZE...\n");
        return 2;
    }
    const QDir folder(args[1]);
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "vantrel-render-icons: %s is not an icon size\n", qPrintable(args[i]));
            return 2;
        }
        const QString apps = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = folder.filePath(apps + QLatin1Char('/') + args[2] + QStringLiteral(".png"));
        if (!folder.mkpath(apps) || !vantrel::mainwindow::about::markImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "vantrel-render-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
