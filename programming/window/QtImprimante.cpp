#include "programming/window/QtImprimante.h"

#include "ui/services/QtServices.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>

#include <utility>

namespace vantrel::programming::window {

QtImprimante::QtImprimante(QWidget* parent, Choix choix) : parent_(parent), choix_(std::move(choix)) { }

QtImprimante::Choix QtImprimante::pdf(const QString& path)
{
    return [path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

bool QtImprimante::choisit()
{
    if (choix_)
        return choix_(printer_);
    QPrintDialog dialog(&printer_, parent_ != nullptr ? parent_ : ui::dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

MesuresPage QtImprimante::mesures()
{
    const QFontMetricsF metrics(QApplication::font(), &printer_);
    MesuresPage page;
    page.hauteurLigne = metrics.height();
    page.hauteurPage = printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
    page.colonne = metrics.averageCharWidth() * (kColonneTabulation - 1);
    page.largeur = [metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    return page;
}

bool QtImprimante::imprime(const std::vector<PageImprimee>& pages)
{
    QPainter painter;
    if (!painter.begin(&printer_))
        return false;
    painter.setFont(QApplication::font());
    const QFontMetricsF metrics(painter.font(), &printer_);
    const double width = printer_.pageLayout().paintRectPixels(printer_.resolution()).width();
    bool first = true;
    for (const PageImprimee& page : pages) {
        if (!first && !printer_.newPage()) {
            painter.end();
            return false;
        }
        first = false;
        for (const TextePlace& text : page.textes)
            painter.drawText(QRectF(text.x, text.y, std::max(1.0, width - text.x), metrics.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, text.texte);
    }
    return painter.end() && printer_.printerState() != QPrinter::Error;
}

QString QtImprimante::nom() const
{
    if (printer_.outputFormat() == QPrinter::PdfFormat)
        return printer_.outputFileName();
    return printer_.printerName();
}

} // namespace vantrel::programming::window
