// The measurement settings dialog's frame: confirm or cancel.
#include "dialogs/MeasureSetDialog.h"

#include "foundation/TranslationManager.h"

#include <QHBoxLayout>
#include <QPushButton>

MeasureSetDialog::MeasureSetDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MeasureSetDialog"));
    auto *layout = new QHBoxLayout(this);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("ok_btn"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancel_btn"));
    layout->addStretch();
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        emit signalDrawChange();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    retranslateTexts();
}

void MeasureSetDialog::retranslateTexts()
{
    const TranslationManager *tr = TranslationManager::instance();
    setWindowTitle(tr->translate(QStringLiteral("id_measure_set")));
    m_ok->setText(tr->translate(QStringLiteral("id_ok")));
    m_cancel->setText(tr->translate(QStringLiteral("id_cancel")));
}

#include "moc_MeasureSetDialog.cpp"
