// The common frame of the preferences pages.
#include "dialogs/PreferencesPage.h"

#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

// Puts a frameless scroll area into the page's own layout and a contents widget inside it, whose
// column stays open for group boxes. A derived page fills column() and then calls closeColumn(),
// which uses the spacer height kept here. The edit mark is read from a dynamic property of the
// control itself, so the page holds no list of edited controls.
PreferencesPage::PreferencesPage(const FrameNames &names, QWidget *parent)
    : QWidget(parent)
    , m_spacerHeight(names.spacerHeight)
{
    setObjectName(QLatin1String(names.page));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QLatin1String(names.pageLayout));
    layout->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QLatin1String(names.scrollArea));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFrameShadow(QFrame::Plain);
    scroll->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QLatin1String(names.contents));
    m_column = new QVBoxLayout(contents);
    m_column->setObjectName(QLatin1String(names.contentsLayout));
    // The scroll area takes ownership of contents, which was created without a parent.
    scroll->setWidget(contents);
    layout->addWidget(scroll);
}

void PreferencesPage::closeColumn()
{
    // The expanding spacer takes up the spare height, so the group boxes stay at the top.
    if (m_spacerHeight > 0)
        m_column->addItem(new QSpacerItem(20, m_spacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

bool PreferencesPage::isMarked(const QObject *control)
{
    return control && control->property("changed").toBool();
}

#include "moc_PreferencesPage.cpp"
