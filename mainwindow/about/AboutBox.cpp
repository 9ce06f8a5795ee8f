#include "mainwindow/about/AboutBox.h"

#include "mainwindow/about/Pictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel::mainwindow::about {
namespace {

QLabel* named(QLabel* label, const char* name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* owner, const AboutServices& services)
    : QDialog(owner), services_(services), image1_(named(new QLabel(this), "Image1")),
      lblTitle_(named(new QLabel(this), "lblTitle")), lblVersion_(named(new QLabel(this), "lblVersion")),
      lblDescription_(named(new QLabel(this), "lblDescription")),
      lblDisclaimer_(named(new QLabel(this), "lblDisclaimer")), cmdOK_(new QPushButton(QStringLiteral("OK"), this)),
      cmdSysInfo_(new QPushButton(QStringLiteral("&System Info..."), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    const AboutTexts texts = aboutTexts(QString::fromLatin1(kProgramTitle), programVersion());
    setWindowTitle(texts.caption);
    lblTitle_->setText(texts.title);
    lblVersion_->setText(texts.version);

    image1_->setPixmap(aboutPicture());
    image1_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    QFont titleFont = lblTitle_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    lblTitle_->setFont(titleFont);
    lblDescription_->setWordWrap(true);
    lblDisclaimer_->setWordWrap(true);

    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo_->setAutoDefault(false);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo_, &QPushButton::clicked, this, [this] { startSysInfo(services_); });

    auto* column = new QVBoxLayout;
    column->addWidget(lblTitle_);
    column->addWidget(lblVersion_);
    column->addSpacing(8);
    column->addWidget(lblDescription_);
    column->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(image1_);
    top->addSpacing(12);
    top->addLayout(column, 1);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdSysInfo_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer_, 1);
    bottom->addLayout(buttons);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top, 1);
    page->addWidget(rule);
    page->addLayout(bottom);
    setMinimumSize(420, 250);
    cmdOK_->setFocus();
}

void showAbout(QWidget* owner, const AboutServices& services, const AboutRunner& run)
{
    AboutBox box(owner, services);
    if (run)
        run(box);
    else
        box.exec();
}

} // namespace vantrel::mainwindow::about
