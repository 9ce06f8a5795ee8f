#pragma once

// The production-report window frmProduction ("Production"): the order
// number, the comments and the button that writes the report. It stays
// loaded after a report has been written (it is hidden, and shows its order
// number and comments again the next time); closing it by its close button
// unloads it. The main window translates its captions at every opening, in
// the language of that moment.

#include "mainwindow/report/ProductionReport.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vantrel::mainwindow {

class ProductionWindow final : public QDialog {
public:
    // screen: what the report copies from the main window, gathered at the
    // moment of the click (the order number and comments are filled in).
    ProductionWindow(QWidget* owner, ProductionReport& report, std::function<ReportScreen()> screen);

    // TraduitTextes: every caption of the window in langue (the window's
    // own title is not translated).
    void traduitTextes(services::Translator& translator, const QString& langue);

    void printReportClick();

    // The last report was written, so the window stays loaded.
    [[nodiscard]] bool garde() const { return garde_; }

    [[nodiscard]] QLineEdit* commande() const { return commande_; }
    [[nodiscard]] QPlainTextEdit* commentaires() const { return commentaires_; }
    [[nodiscard]] QPushButton* printReport() const { return printReport_; }
    [[nodiscard]] QLabel* labelNumeroCommande() const { return labelNumeroCommande_; }

private:
    ProductionReport& report_;
    std::function<ReportScreen()> screen_;
    QLineEdit* commande_;
    QPlainTextEdit* commentaires_;
    QPushButton* printReport_;
    QLabel* labelNumeroCommande_;
    bool garde_ = false;
};

} // namespace vantrel::mainwindow
