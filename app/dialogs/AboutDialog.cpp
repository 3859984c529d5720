// The about box.
#include "dialogs/AboutDialog.h"

#include "dialogs/LicenseDialog.h"
#include "foundation/DiagnosticsCache.h"
#include "foundation/TranslationManager.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
// Builds the about box in the constructor: logo, name, description, a table of captions and
// values, and a button row. Captions come from the translation table once, at construction, so a
// dialog already open keeps its language. The object names carry weight, since the licence button
// reaches its slot through its name. OK accepts the dialog, and the licence button runs a second
// modal dialog on top of it.
QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

// Hands the label back so that creating, naming and placing it fit in one expression.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}
} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    resize(368, 224);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const QString app = QCoreApplication::applicationName();
    setWindowTitle(tr_("id_about") + QLatin1Char(' ') + app);

    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    m_icon = named(new QLabel(this), "icon_label");
    m_icon->setFixedSize(32, 32);
    m_icon->setScaledContents(true);
    m_icon->setAlignment(Qt::AlignCenter);
    const QPixmap logo(QCoreApplication::applicationDirPath() + QStringLiteral("/customInformation/icon/logo.ico"));
    // A missing or unreadable logo file gives a null pixmap; the label then shows a plain word
    // instead of staying empty.
    if (logo.isNull())
        m_icon->setText(QStringLiteral("Logo"));
    else
        m_icon->setPixmap(logo.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    outer->addWidget(m_icon, 0, 0);

    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(10, 0, 0, 0);
    grid->addWidget(named(new QLabel(app, this), "appName_label"), 0, 0);
    grid->addWidget(named(new QLabel(tr_("id_app_description"), this), "description_label"), 1, 0, 1, 2);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 2, 0, 1, 2);
    m_version = named(new QLabel(QStringLiteral("%1, %2").arg(QStringLiteral("x64"), QStringLiteral("5.6.1")), this),
                      "version_label");
    // The value labels are created while this array is initialised, with the dialog as parent.
    // m_version has to be set before, as the first row copies that pointer. The build stamp is the
    // moment this source file was compiled, so a build that leaves it alone keeps the older stamp.
    const struct
    {
        const char *name;
        const char *id;
        QLabel *value;
    } rows[] = {
        {"label_ver", "id_version", m_version},
        {"label_date", "id_build",
         named(new QLabel(QStringLiteral("%1, %2").arg(QLatin1String(__DATE__), QLatin1String(__TIME__)), this),
               "buildDate_label")},
        {"label_compat", "id_compatibility",
         // The system the program runs on, as it names itself (os-release).
         named(new QLabel(readOsName(), this), "compatibility_label")},
        {"copyright_label", "id_copyright",
         named(new QLabel(QStringLiteral("2020-2026"), this), "copyrightContent_label")},
    };
    // Rows 0 to 2 hold the name, the description and the line, so the four entries land in rows 3
    // to 6.
    int row = 3;
    for (const auto &r : rows) {
        QLabel *left = named(new QLabel(tr_(r.id) + QLatin1Char(':'), this), r.name);
        left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        grid->addWidget(left, row, 0);
        grid->addWidget(r.value, row, 1);
        ++row;
    }
    // The text grid spans outer rows 0 and 1. The spacer below the icon takes up the rest of that
    // height, which keeps the icon at the top.
    outer->addLayout(grid, 0, 1, 2, 1);
    outer->addItem(new QSpacerItem(20, 125, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("buttonLayout"));
    m_license = new QPushButton(tr_("id_open_source_licenses"), this);
    m_license->setObjectName(QStringLiteral("license_btn"));
    m_license->setFlat(true);
    m_license->setCursor(Qt::PointingHandCursor);
    m_license->setStyleSheet(QStringLiteral(
        "QPushButton { text-decoration: none; border: none; background: transparent; text-align: left; color: "
        "#007bff; } QPushButton:hover { text-decoration: underline; }"));
    buttons->addWidget(m_license);
    // The expanding spacer holds the licence button at the left edge and OK at the right.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr_("id_ok"), this);
    ok->setObjectName(QStringLiteral("ok_btn"));
    ok->setMinimumSize(100, 32);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    outer->addLayout(buttons, 2, 0, 1, 2);

    // Connects on_license_btn_clicked() to the child named license_btn. It must run after the
    // button exists and has its name; a renamed button would still compile but no longer open the
    // list.
    QMetaObject::connectSlotsByName(this);
}

void AboutDialog::on_license_btn_clicked()
{
    // exec() blocks until the list is closed, so the dialog can live on the stack.
    LicenseDialog dialog(this);
    dialog.exec();
}

#include "moc_AboutDialog.cpp"
