// The list of open-source components and their licences.
#include "dialogs/LicenseDialog.h"

#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>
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

QString LicenseDialog::licenseListPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orvant/open-source-licenses.json");
}

QList<LicenseEntry> LicenseDialog::loadEntries(const QString &path, QString *error)
{
    QList<LicenseEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return entries;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!document.isArray()) {
        if (error)
            *error = QStringLiteral("%1 is not a licence list: %2").arg(path, parse.errorString());
        return entries;
    }
    for (const QJsonValue &value : document.array()) {
        const QJsonObject o = value.toObject();
        LicenseEntry e;
        e.name = o.value(QStringLiteral("name")).toString();
        e.address = o.value(QStringLiteral("address")).toString();
        e.kind = o.value(QStringLiteral("kind")).toString();
        e.copyright = o.value(QStringLiteral("copyright")).toString();
        e.text = o.value(QStringLiteral("text")).toString();
        for (const QJsonValue &library : o.value(QStringLiteral("libraries")).toArray())
            e.libraries << library.toString();
        if (!e.name.isEmpty())
            entries << e;
    }
    return entries;
}

QString LicenseDialog::entriesHtml(const QList<LicenseEntry> &entries)
{
    QString html;
    for (const LicenseEntry &e : entries) {
        html += QStringLiteral("<h3>%1</h3>").arg(e.name.toHtmlEscaped());
        if (!e.address.isEmpty())
            html += QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(e.address.toHtmlEscaped());
        if (!e.kind.isEmpty())
            html += QStringLiteral("<p>Licensed under %1</p>").arg(e.kind.toHtmlEscaped());
        if (!e.libraries.isEmpty())
            html += QStringLiteral("<p>%1</p>").arg(e.libraries.join(QStringLiteral(", ")).toHtmlEscaped());
        if (!e.copyright.isEmpty())
            html += QStringLiteral("<p>%1</p>").arg(e.copyright.toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                                        QStringLiteral("<br>")));
        if (!e.text.isEmpty())
            html += QStringLiteral("<pre>%1</pre>").arg(e.text.toHtmlEscaped());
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
    QString error;
    const QList<LicenseEntry> entries = loadEntries(licenseListPath(), &error);
    if (entries.isEmpty()) {
        qWarning().noquote() << "Open-source licence list unavailable:" << error;
        m_browser->setPlainText(error);
    } else {
        m_browser->setHtml(entriesHtml(entries));
    }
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
