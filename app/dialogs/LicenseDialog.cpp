// The list of open-source components and their licences.
#include "dialogs/LicenseDialog.h"

#include "dialogs/LicenseEntries.h"
#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}
} // namespace

QString LicenseDialog::entriesHtml()
{
    QString html;
    for (const LicenseEntry &e : LicenseEntries) {
        const QString address = QString::fromUtf8(e.address);
        const QString kind = QString::fromUtf8(e.kind);
        const QString copyright = QString::fromUtf8(e.copyright);
        const QString text = QString::fromUtf8(e.text);
        html += QStringLiteral("<h3>%1</h3>").arg(QString::fromUtf8(e.name));
        if (!address.isEmpty())
            html += QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(address);
        if (!kind.isEmpty())
            html += QStringLiteral("<p>Licensed under %1</p>").arg(kind);
        if (!copyright.isEmpty())
            html += QStringLiteral("<p>%1</p>").arg(copyright.toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                                      QStringLiteral("<br>")));
        if (!text.isEmpty())
            html += QStringLiteral("<pre>%1</pre>").arg(text.toHtmlEscaped());
        html += QStringLiteral("<hr>");
    }
    return html;
}

LicenseDialog::LicenseDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LicenseDialog"));
    resize(920, 600);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr_("id_open_source_licenses"));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);

    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("topLayout"));
    auto *header = new QLabel(tr_("id_license_header").arg(QCoreApplication::applicationName()), this);
    header->setObjectName(QStringLiteral("header_label"));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    top->addWidget(header);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *aboutQt = new QPushButton(tr_("id_about_qt"), this);
    aboutQt->setObjectName(QStringLiteral("aboutQt_btn"));
    connect(aboutQt, &QPushButton::clicked, qApp, &QApplication::aboutQt);
    top->addWidget(aboutQt);
    layout->addLayout(top);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("textBrowser"));
    m_browser->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_browser->setReadOnly(true);
    m_browser->setOpenExternalLinks(true);
    m_browser->document()->setDefaultStyleSheet(
        QStringLiteral("a { color: #007bff; text-decoration: none; }a:hover { text-decoration: underline; }"));
    m_browser->setHtml(entriesHtml());
    layout->addWidget(m_browser);

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *close = new QPushButton(tr_("id_close"), this);
    close->setObjectName(QStringLiteral("close_btn"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    layout->addLayout(bottom);
}

#include "moc_LicenseDialog.cpp"
