#include "mainwindow/report/ProductionWindow.h"

#include "ui/widgets/Controls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel::mainwindow {

ProductionWindow::ProductionWindow(QWidget* owner, ProductionReport& report, std::function<ReportScreen()> screen)
    : QDialog(owner), report_(report), screen_(std::move(screen)), commande_(new QLineEdit),
      commentaires_(new QPlainTextEdit), printReport_(new QPushButton(QStringLiteral("Rapport"))),
      labelNumeroCommande_(new QLabel(QStringLiteral("N° de Commande")))
{
    setObjectName(QStringLiteral("frmProduction"));
    setWindowTitle(QStringLiteral("Production"));
    commande_->setObjectName(QStringLiteral("Commande"));
    commentaires_->setObjectName(QStringLiteral("Commentaires"));
    printReport_->setObjectName(QStringLiteral("PrintReport"));
    labelNumeroCommande_->setObjectName(QStringLiteral("LabelNumeroCommande"));
    commentaires_->setTabChangesFocus(true);
    commentaires_->setMinimumSize(360, 90);

    auto* form = new QFormLayout;
    form->addRow(labelNumeroCommande_, commande_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printReport_);
    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(commentaires_, 1);
    page->addLayout(buttons);
    setTabOrder(commande_, commentaires_);
    setTabOrder(commentaires_, printReport_);

    connect(printReport_, &QPushButton::clicked, this, [this] { printReportClick(); });
}

void ProductionWindow::traduitTextes(services::Translator& translator, const QString& langue)
{
    ui::translateCaptions(*this, translator, langue);
}

void ProductionWindow::printReportClick()
{
    ReportScreen screen = screen_();
    screen.labelNumeroCommande = labelNumeroCommande_->text();
    screen.commande = commande_->text();
    screen.commentaires = commentaires_->toPlainText();
    if (!report_.printReport(screen))
        return; // cancelled, or the failure was told: the window stays open
    garde_ = true;
    hide();
    accept();
}

} // namespace vantrel::mainwindow
