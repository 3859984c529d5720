// MarkingSetDialog: four pages of colour, style and width, loaded from and
// stored to the drawing settings.
#include "dialogs/MarkingSetDialog.h"
#include "foundation/FormHelpers.h"
#include "foundation/Theme.h"

#include "dialogs/LineStyleCombobox.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>

namespace {

using FormHelpers::swatchStyle;
using FormHelpers::named;

// One page per tool: its object names and its colour, style and width keys.
struct PageRow
{
    const char *button, *icon, *page, *grid;
    const char *colorLabel, *colorButton, *styleLabel, *stylePicker, *sizeLabel, *sizeList;
    int colorKey, styleKey, widthKey;
};

const PageRow Pages[4] = {
    {"rectSet_btn", "markRect.svg", "rectSet_widget", "gridLayout", "label", "rectColor_tBtn", "label_2",
     "rectStylePic_comboBox", "label_3", "rectSize_comboBox", 652, 651, 650},
    {"circleSet_btn", "markCircle.svg", "circleSet_widget", "gridLayout_2", "label_5", "circleColor_tBtn", "label_6",
     "circleStylePic_comboBox", "label_4", "circleSize_comboBox", 655, 654, 653},
    {"arrowSet_btn", "markArrow.svg", "arrowSet_widget", "gridLayout_3", "label_8", "arrowColor_tBtn", "label_9",
     "arrowStylePic_comboBox", "label_7", "arrowSize_comboBox", 658, 657, 656},
    {"anyLineSet_btn", "markFreeLine.svg", "AnyLineSet_widget", "gridLayout_5", "label_12", "anyLineColor_tBtn",
     "label_10", "anyLineStylePic_comboBox", "label_11", "anyLineSize_comboBox", 661, 660, 659},
};

} // namespace

struct MarkingSetDialog::Form
{
    struct Page
    {
        QPushButton *button = nullptr;
        QLabel *labels[3] = {};
        QToolButton *color = nullptr;
        LineStyleCombobox *style = nullptr;
        QComboBox *size = nullptr;
    };
    Page pages[4];
    QButtonGroup *buttonGroup = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QPushButton *OK_btn = nullptr;
    QPushButton *Cancel_btn = nullptr;

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("MarkingSetDialog"));
        dialog->resize(362, 234);
        auto *gridLayout_4 = named(new QGridLayout(dialog), "gridLayout_4");
        gridLayout_4->setContentsMargins(0, 5, 0, 5);
        auto *horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        buttonGroup = new QButtonGroup(dialog);
        buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
        buttonGroup->setExclusive(true);
        stackedWidget = named(new QStackedWidget(dialog), "stackedWidget");
        for (int i = 0; i < 4; ++i) {
            const PageRow &row = Pages[i];
            Page &p = pages[i];
            p.button = named(new QPushButton(dialog), row.button);
            p.button->setCheckable(true);
            p.button->setFixedSize(32, 32);
            p.button->setIcon(QIcon(ThemeIconPath + QLatin1String(row.icon)));
            p.button->setIconSize(QSize(26, 26));
            buttonGroup->addButton(p.button);
            horizontalLayout->addWidget(p.button);

            auto *page = named(new QWidget(stackedWidget), row.page);
            auto *grid = named(new QGridLayout(page), row.grid);
            const char *labelNames[3] = {row.colorLabel, row.styleLabel, row.sizeLabel};
            for (int r = 0; r < 3; ++r)
                p.labels[r] = named(new QLabel(page), labelNames[r]);
            p.labels[0]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            p.labels[2]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            p.color = named(new QToolButton(page), row.colorButton);
            p.color->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            p.style = named(new LineStyleCombobox(page), row.stylePicker);
            p.size = named(new QComboBox(page), row.sizeList);
            for (int width = 1; width <= 9; ++width)
                p.size->addItem(QString::number(width));
            QWidget *controls[3] = {p.color, p.style, p.size};
            for (int r = 0; r < 3; ++r) {
                controls[r]->setMinimumHeight(30);
                grid->addWidget(p.labels[r], r, 0);
                grid->addWidget(controls[r], r, 1);
            }
            stackedWidget->addWidget(page);
        }
        pages[0].button->setChecked(true);
        gridLayout_4->addLayout(horizontalLayout, 0, 0);
        gridLayout_4->addWidget(stackedWidget, 1, 0);

        auto *horizontalLayout_2 = new QHBoxLayout;
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        OK_btn = named(new QPushButton(dialog), "OK_btn");
        Cancel_btn = named(new QPushButton(dialog), "Cancel_btn");
        OK_btn->setMinimumHeight(30);
        Cancel_btn->setMinimumHeight(30);
        horizontalLayout_2->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout_2->addWidget(OK_btn);
        horizontalLayout_2->addWidget(Cancel_btn);
        horizontalLayout_2->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        gridLayout_4->addLayout(horizontalLayout_2, 2, 0);
        QMetaObject::connectSlotsByName(dialog);
    }
};

MarkingSetDialog::MarkingSetDialog(QWidget *parent) : QDialog(parent), form(new Form)
{
    form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    for (Form::Page &p : form->pages) {
        p.style->addPenStyles({Qt::SolidLine, Qt::DashLine, Qt::DotLine});
        p.style->setProperty("flag", QStringLiteral("Combox"));
        p.size->setProperty("flag", QStringLiteral("Combox"));
        p.size->setView(new QListView(p.size));
    }
    const QMap<int, QVariant> stored = SettingIni::instance()->getDrawProperties();
    for (int i = 0; i < 4; ++i) {
        const PageRow &row = Pages[i];
        Form::Page &p = form->pages[i];
        m_colors[row.colorKey] = stored.value(row.colorKey).value<QColor>();
        // A width that is not in the list shows the first entry.
        const int index = p.size->findText(stored.value(row.widthKey).toString());
        p.size->setCurrentIndex(index >= 0 ? index : 0);
        p.color->setStyleSheet(swatchStyle(m_colors[row.colorKey]));
        p.style->setPenStyle(stored.value(row.styleKey, 0).toInt());
    }
    showPage(0);
    setWindowTitle(translated("id_marking_tool_set"));
    for (Form::Page &p : form->pages) {
        p.labels[0]->setText(translated("id_color"));
        p.labels[1]->setText(translated("id_style"));
        p.labels[2]->setText(translated("id_size"));
    }
    form->OK_btn->setText(translated("id_ok"));
    form->Cancel_btn->setText(translated("id_cancel"));
}

MarkingSetDialog::~MarkingSetDialog() = default;

void MarkingSetDialog::showPage(int page)
{
    form->stackedWidget->setCurrentIndex(page);
    form->pages[page].button->setChecked(true);
}

void MarkingSetDialog::chooseColor(int page)
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!color.isValid())
        return;
    form->pages[page].color->setStyleSheet(swatchStyle(color));
    m_colors[Pages[page].colorKey] = color;
}

void MarkingSetDialog::on_OK_btn_clicked()
{
    SettingIni *store = SettingIni::instance();
    QMap<int, QVariant> values = store->getDrawProperties();
    for (int i = 0; i < 4; ++i) {
        const PageRow &row = Pages[i];
        const Form::Page &p = form->pages[i];
        values.insert(row.widthKey, p.size->currentText());
        values.insert(row.colorKey, m_colors.value(row.colorKey));
        values.insert(row.styleKey, p.style->penStyle());
    }
    store->setDrawProperties(values);
    accept();
}

#include "moc_MarkingSetDialog.cpp"
