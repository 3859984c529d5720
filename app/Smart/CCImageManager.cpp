// CCImageManager: the header box and the rows' boxes follow each other; the
// flag m_updatingChecks keeps the header's push into the rows from echoing
// back into the header.
#include "Smart/CCImageManager.h"

#include "foundation/TranslationManager.h"
#include "foundation/CheckBoxHeader.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>


// Shows a modal-style list of image names with tick boxes and, on OK, hands the ticked names to
// whoever listens to the signal. The form is built first, because the model, the header and the
// texts are all attached to its widgets. Rows come in through setImageNames(), ticks then travel
// between header and rows through the two connected slots, and the answer leaves through the
// button box's slot.
CCImageManager::CCImageManager(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_model = new QStandardItemModel(0, 2, this);
    setHeaderLabels();

    QTableView *view = m_form.imgName_tableView;
    view->setModel(m_model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setFocusPolicy(Qt::NoFocus);
    m_header = new CheckBoxHeader(Qt::Horizontal, view);
    view->setHorizontalHeader(m_header);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setStretchLastSection(true);
    m_header->setHighlightSections(false);
    view->verticalHeader()->hide();
    // Set after the model and the new header are in place, since the width belongs to a section of
    // the header in use.
    view->setColumnWidth(0, 90);

    connect(m_header, &CheckBoxHeader::checkStateChanged, this, &CCImageManager::onHeaderCheckStateChanged);
    connect(m_model, &QStandardItemModel::itemChanged, this, &CCImageManager::onModelItemChanged);
    setTexts();
}

void CCImageManager::setupForm()
{
    setObjectName(QStringLiteral("CCImageManager"));
    resize(348, 286);
    m_form.verticalLayout = new QVBoxLayout(this);
    m_form.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_form.imgName_tableView = new QTableView(this);
    m_form.imgName_tableView->setObjectName(QStringLiteral("imgName_tableView"));
    m_form.verticalLayout->addWidget(m_form.imgName_tableView);
    m_form.buttonBox = new QDialogButtonBox(this);
    m_form.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_form.buttonBox->setOrientation(Qt::Horizontal);
    m_form.buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    m_form.verticalLayout->addWidget(m_form.buttonBox);
    // Connects on_buttonBox_clicked() by name, so the object name "buttonBox" must be set before
    // this call and must keep matching the slot's name.
    QMetaObject::connectSlotsByName(this);
}

void CCImageManager::setHeaderLabels()
{
    m_model->setHorizontalHeaderLabels({translated("id_selected"), translated("id_name")});
}

void CCImageManager::setTexts()
{
    // The buttons fetched below exist only once setupForm() has run.
    setWindowTitle(translated("id_sourceImg"));
    m_form.buttonBox->button(QDialogButtonBox::Cancel)->setText(translated("id_cancel"));
    m_form.buttonBox->button(QDialogButtonBox::Ok)->setText(translated("id_ok"));
    setHeaderLabels();
}

void CCImageManager::setImageNames(const QStringList &names)
{
    // Removes the rows but keeps the column labels.
    m_model->removeRows(0, m_model->rowCount());
    for (const QString &name : names) {
        auto *check = new QStandardItem;
        check->setCheckable(true);
        // The item is not in the model yet, so ticking it raises no itemChanged; the header is
        // therefore set by hand after the loop.
        check->setCheckState(Qt::Checked);
        m_model->appendRow({check, new QStandardItem(name)});
    }
    m_header->setCheckState(m_model->rowCount() > 0 ? Qt::Checked : Qt::Unchecked);
}

void CCImageManager::onHeaderCheckStateChanged(Qt::CheckState state)
{
    // Without the flag, ticking the first of three unticked rows would count 1 of 3 and untick the
    // header in the middle of the loop.
    m_updatingChecks = true;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (QStandardItem *item = m_model->item(row, 0))
            item->setCheckState(state);
    }
    m_updatingChecks = false;
}

void CCImageManager::onModelItemChanged(QStandardItem *item)
{
    // Changes in the name column do not affect the header.
    if (m_updatingChecks || !item || item->column() != 0)
        return;
    const int rows = m_model->rowCount();
    int checked = 0;
    for (int row = 0; row < rows; ++row) {
        const QStandardItem *box = m_model->item(row, 0);
        if (box && box->checkState() == Qt::Checked)
            ++checked;
    }
    // With three rows, two ticks give Unchecked and three give Checked; an empty list gives
    // Unchecked, although 0 equals 0.
    m_header->setCheckState(rows > 0 && checked == rows ? Qt::Checked : Qt::Unchecked);
}

void CCImageManager::on_buttonBox_clicked(QAbstractButton *button)
{
    if (button == m_form.buttonBox->button(QDialogButtonBox::Ok)) {
        QStringList names;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QStandardItem *box = m_model->item(row, 0);
            const QStandardItem *name = m_model->item(row, 1);
            // Names keep the row order and duplicates; a row without a name item yields an empty
            // string.
            if (box && box->checkState() == Qt::Checked)
                names << (name ? name->text() : QString());
        }
        // Sent before the dialog is accepted, even when the list is empty.
        emit sendShouldAddImageNames(names);
        accept();
        return;
    }
    // Any button but OK ends here, and no names are sent.
    reject();
}

#include "moc_CCImageManager.cpp"
