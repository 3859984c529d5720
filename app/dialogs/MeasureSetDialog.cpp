// MeasureSetDialog: the form with its page list, the tool panels and the
// texts.
#include "dialogs/MeasureSetDialog.h"

#include "constants/MeasureWidgetTools.h"
#include "dialogs/DrawSetWidget.h"
#include "dialogs/GeneralSetWidget.h"
#include "dialogs/OtherSetWidget.h"
#include "dialogs/ToolDrawSetWidgets.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Builds the settings window and moves between its pages. The constructor creates the form with
// stack pages 0 and 1, then one tool panel for each row of the table below, then the two property
// maps, and connects the change signals last. A tool button's row number ties everything together:
// row i has its button in m_toolButtons, its panel in m_toolPanels and its page at stack index i +
// 2. The first two buttons reach their pages through slots that Qt finds by object name.
struct ToolPage
{
    const char *button;
    const char *textId;
    const char *icon;
    int drawType; // the tool whose panel the page holds
};

// Pages 2 to 33 in list order (list positions 3 to 34).
const ToolPage kToolPages[] = {
#define TOOL_SETTINGS(kind, object, textId) {object, textId, toolIconOf(Draw##kind), Draw##kind},
#include "constants/ToolButtons.def"
};
// The loops in setupForm and createDrawSetWidgets run to ToolPageCount and index this table
// without a check, so a shorter table would be read past its end. A tool added to or removed from
// the .def file needs ToolPageCount changed with it.
static_assert(std::size(kToolPages) == MeasureSetDialog::ToolPageCount, "one page per tool panel");

// The button must be checkable, because the exclusive group in setupForm marks the shown page by
// its checked button. The caller still has to add it to the layout and the group.
QToolButton *pageButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setMinimumHeight(30);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace

// The order matters: the panels need the stack that setupForm creates, and retranslateTexts needs
// the buttons and the panels.
MeasureSetDialog::MeasureSetDialog(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The first widget added to a stack becomes the current one, which is page 0 here. Page 1 is
    // chosen to agree with commonSet_btn, which setupForm has checked.
    m_stack->setCurrentIndex(1);
    createDrawSetWidgets();
    // Both maps start equal, so nothing is pending. showEvent reads them again at each opening.
    m_savedProperties = SettingIni::instance()->getDrawProperties();
    m_pendingProperties = m_savedProperties;
    connectPages(true);
    // The panels are connected once for the dialog's whole life. connectPages leaves them alone,
    // so their signals also arrive while showEvent loads the pages.
    for (DrawSetWidget *panel : qAsConst(m_drawSetWidgets))
        connect(panel, &DrawSetWidget::signalDrawPropertyChange, this, &MeasureSetDialog::onDrawPropertyChange);
    m_applyButton->setEnabled(false);
    retranslateTexts();
}

MeasureSetDialog::~MeasureSetDialog() = default;

void MeasureSetDialog::setupForm()
{
    setObjectName(QStringLiteral("MeasureSetDialog"));
    resize(1045, 645);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("widget_2"));
    auto *row = new QHBoxLayout(top);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *list = new QScrollArea(top);
    list->setObjectName(QStringLiteral("scrollArea"));
    list->setMinimumWidth(220);
    list->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    list->setWidgetResizable(true);
    list->setAlignment(Qt::AlignCenter);
    auto *listContent = new QWidget(list);
    listContent->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *buttons = new QVBoxLayout(listContent);
    buttons->setObjectName(QStringLiteral("verticalLayout_2"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    m_buttonGroup->setExclusive(true);
    QToolButton *common = pageButton(listContent, QStringLiteral("commonSet_btn"));
    common->setChecked(true);
    QToolButton *general = pageButton(listContent, QStringLiteral("generalSet_btn"));
    // The button order is not the page order: commonSet_btn comes first in the list but shows
    // stack page 1, while generalSet_btn shows page 0.
    for (QToolButton *b : {common, general}) {
        buttons->addWidget(b);
        m_buttonGroup->addButton(b);
    }
    for (int i = 0; i < ToolPageCount; ++i) {
        const ToolPage &page = kToolPages[i];
        QToolButton *b = pageButton(listContent, QString::fromLatin1(page.button));
        b->setIcon(QIcon(ThemeIconPath + QString::fromLatin1(page.icon)));
        b->setIconSize(QSize(26, 26));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        buttons->addWidget(b);
        m_buttonGroup->addButton(b);
        m_toolButtons << b;
        // The row number is captured by value because i changes with the loop. Row 0 opens page 2,
        // and row 31 opens page 33.
        connect(b, &QToolButton::clicked, this, [this, i] { showToolPage(i + 2); });
    }
    buttons->addItem(new QSpacerItem(20, 485, QSizePolicy::Minimum, QSizePolicy::Expanding));
    list->setWidget(listContent);
    row->addWidget(list);

    auto *right = new QScrollArea(top);
    right->setObjectName(QStringLiteral("rightScrollArea"));
    right->setFrameShape(QFrame::NoFrame);
    right->setWidgetResizable(true);
    auto *rightContent = new QWidget(right);
    rightContent->setObjectName(QStringLiteral("scrollAreaWidgetContents_right"));
    auto *rightLayout = new QVBoxLayout(rightContent);
    rightLayout->setObjectName(QStringLiteral("verticalLayout_right"));
    rightLayout->setSpacing(0);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(rightContent);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    // The two pages are created without a parent. Adding them to the stack hands over ownership,
    // and the order of the two calls fixes the indexes 0 and 1 used by the click slots.
    m_generalPage = new GeneralSetWidget;
    m_generalPage->setObjectName(QStringLiteral("generalSet_widget"));
    m_otherPage = new OtherSetWidget;
    m_otherPage->setObjectName(QStringLiteral("otherSet_widget"));
    m_stack->addWidget(m_generalPage);
    m_stack->addWidget(m_otherPage);
    rightLayout->addWidget(m_stack);
    right->setWidget(rightContent);
    row->addWidget(right);
    outer->addWidget(top);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widget"));
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setObjectName(QStringLiteral("horizontalLayout"));
    bottomRow->addStretch();
    m_applyButton = new QPushButton(bottom);
    m_applyButton->setObjectName(QStringLiteral("apply_btn"));
    m_cancelButton = new QPushButton(bottom);
    m_cancelButton->setObjectName(QStringLiteral("cancel_btn"));
    bottomRow->addWidget(m_applyButton);
    bottomRow->addWidget(m_cancelButton);
    outer->addWidget(bottom);
    // Connects the slots named on_<object name>_clicked to the apply, cancel, common and general
    // buttons. It has to run after those buttons exist and carry their names; renaming a button or
    // its slot drops the connection without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void MeasureSetDialog::createDrawSetWidgets()
{
    for (int i = 0; i < ToolPageCount; ++i) {
        // The panel lands at stack index i + 2 only because setupForm has already added exactly
        // two pages and the panels are appended in table order.
        DrawSetWidget *panel = createToolPanel(kToolPages[i].drawType);
        Q_ASSERT(panel);
        m_toolPanels[i] = panel;
        m_stack->addWidget(panel);
    }
    // Starts after the two fixed pages, so the list holds only tool panels. Apply, revert and
    // translation walk this list, while showToolPage uses the array.
    for (int page = 2; page < m_stack->count(); ++page) {
        if (auto *panel = qobject_cast<DrawSetWidget *>(m_stack->widget(page)))
            m_drawSetWidgets << panel;
    }
}

void MeasureSetDialog::on_generalSet_btn_clicked() { m_stack->setCurrentIndex(0); }

void MeasureSetDialog::on_commonSet_btn_clicked() { m_stack->setCurrentIndex(1); }

// Expects a stack index from 2 to 33; page 5, for example, uses m_toolPanels[3]. Pages 0 and 1
// have no entry in the array and must not be passed here.
void MeasureSetDialog::showToolPage(int page)
{
    m_stack->setCurrentIndex(page);
    // The preview is rebuilt for the size it now shows at.
    if (DrawSetWidget *panel = m_toolPanels[page - 2])
        panel->setDrawGraphicsInfo();
}

void MeasureSetDialog::retranslateTexts()
{
    for (DrawSetWidget *panel : qAsConst(m_drawSetWidgets))
        panel->retranslateTexts();
    setWindowTitle(translated("id_measure_set"));
    // These two buttons are not kept as members, so they are looked up by the names given in
    // setupForm, and both places must use the same names.
    findChild<QToolButton *>(QStringLiteral("generalSet_btn"))->setText(translated("id_general_set"));
    findChild<QToolButton *>(QStringLiteral("commonSet_btn"))->setText(translated("id_common_set"));
    // m_toolButtons was filled in table order, so the same i gives a button and its text id.
    for (int i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons.at(i)->setText(translated(kToolPages[i].textId));
    m_applyButton->setText(translated("id_apply"));
    m_cancelButton->setText(translated("id_cancel"));
}

#include "moc_MeasureSetDialog.cpp"
