#include "mainwindow/window/ConnectDialog.h"

#include "ui/widgets/Controls.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantrel::mainwindow {

ConnectDialog::ConnectDialog(QWidget* parent, Links links)
    : QDialog(parent), listeSennet_(new QListWidget(this)), viewAll_(new QCheckBox(QStringLiteral("View All"), this)),
      exitEtalonnage_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(QStringLiteral("Sennet list"));
    setModal(true);
    listeSennet_->setObjectName(QStringLiteral("ListeSennet"));
    listeSennet_->setSortingEnabled(false);
    listeSennet_->setSelectionMode(QAbstractItemView::SingleSelection);
    listeSennet_->setMinimumSize(560, 200);
    viewAll_->setObjectName(QStringLiteral("ViewAll"));
    exitEtalonnage_->setObjectName(QStringLiteral("ExitEtalonnage"));
    ui::setControlIndex(*exitEtalonnage_, 0);
    exitEtalonnage_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(viewAll_);
    buttons->addStretch();
    buttons->addWidget(exitEtalonnage_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listeSennet_);
    layout->addLayout(buttons);

    listControl_ = std::make_unique<ui::ListWidgetListControl>(*listeSennet_);
    choice_ = std::make_unique<core::DeviceChoice>(links.link, links.requests, links.clock, links.prompter, links.texts,
                                                   *listControl_, links.controls, links.firmware, links.cursor,
                                                   [this] { QDialog::done(QDialog::Accepted); });
    listControl_->setOnSelect([this] { choice_->listeSennetClick(); });
    // A click on the row that is already highlighted chooses it too.
    connect(listeSennet_, &QListWidget::itemClicked, this, [this] { choice_->listeSennetClick(); });
    connect(listeSennet_, &QListWidget::itemActivated, this, [this] { choice_->listeSennetClick(); });
    connect(viewAll_, &QCheckBox::toggled, this, [this](bool ticked) {
        setInputsEnabled(false);
        choice_->viewAllClick(ticked);
        setInputsEnabled(true);
    });
    connect(exitEtalonnage_, &QPushButton::clicked, this, [this] { choice_->exitEtalonnageClick(); });
}

ConnectDialog::~ConnectDialog() = default;

void ConnectDialog::load()
{
    setInputsEnabled(false);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    choice_->formLoad();
    setInputsEnabled(true);
}

void ConnectDialog::reject()
{
    if (!choice_->closed())
        choice_->exitEtalonnageClick();
}

void ConnectDialog::setInputsEnabled(bool enabled)
{
    listeSennet_->setEnabled(enabled);
    viewAll_->setEnabled(enabled);
    exitEtalonnage_->setEnabled(enabled);
}

} // namespace vantrel::mainwindow
