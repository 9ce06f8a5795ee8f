#pragma once

// The editor's printer: Qt's print dialog and a QPrinter, in the printer's
// default font and units. Tests and the screenshot program print to a PDF
// file without a dialog (pdf()).

#include "programming/editor/Impression.h"

#include <QPrinter>

#include <functional>

class QWidget;

namespace vantrel::programming::window {

class QtImprimante final : public Imprimante {
public:
    // Sets the printer up before a printout; false: the user cancelled.
    using Choix = std::function<bool(QPrinter&)>;

    // choix empty: QPrintDialog over parent (or ui::dialogParent()).
    explicit QtImprimante(QWidget* parent = nullptr, Choix choix = {});

    // A choice that prints to the PDF file path, without a dialog.
    [[nodiscard]] static Choix pdf(const QString& path);

    [[nodiscard]] bool choisit() override;
    [[nodiscard]] MesuresPage mesures() override;
    [[nodiscard]] bool imprime(const std::vector<PageImprimee>& pages) override;
    [[nodiscard]] QString nom() const override;

    [[nodiscard]] QPrinter& printer() { return printer_; }

private:
    QWidget* parent_;
    Choix choix_;
    QPrinter printer_;
};

} // namespace vantrel::programming::window
