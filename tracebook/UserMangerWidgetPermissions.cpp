// UserMangerWidget, feature permissions: the UI elements of the program by
// category with the least privileged role that still gets each, edited in
// place and saved together in one transaction.
#include "UserMangerWidget.h"

#include "DesktopServices.h"
#include "PermissionComboDelegate.h"
#include "TracebookText.h"
#include "UserMangerWidgetForm.h"
#include "UserService.h"

#include <QDebug>
#include <QHeaderView>
#include <QMap>
#include <QTreeWidget>

namespace {

// Shows which role each UI element requires as a two-column tree, lets the role be edited there
// and writes the result back. initPermissionTree prepares the tree and its delegate once,
// loadPermissionTree fills it from UserService, and savePermissionTree collects the rows again and
// sends them in one call. The tree is the only store between load and save: the element's key is
// kept as hidden item data, while the role exists only as its translated display name.
// initPermissionTree must come first, because loading uses the delegate it creates.
struct PermissionName
{
    // English name as it arrives in ui_name or ui_category; it has to match exactly, including
    // case.
    const char *name;
    // Text key handed to tbText for the current language.
    const char *id;
};

// Serves categories and single elements alike. The key cannot be derived from the name:
// "Anti-Flicker" maps to id_power_line_frequency and "Focus" to id_main_focus_mode.
const PermissionName kPermissionNames[] = {
    {"Acquisition Module", "id_acquisition_module"},
    {"Color Composite", "id_color_composite"},
    {"Count", "id_count"},
    {"Extended Depth of Field", "id_extended_depth_of_field"},
    {"Stitching", "id_stitching"},
    {"Annotation Module", "id_annotate_module"},
    {"Camera Information", "id_camera_information"},
    {"Anti-Flicker", "id_power_line_frequency"},
    {"Anti-Reflection", "id_drc"},
    {"Black Balance", "id_black_balance"},
    {"Chromatic Aberration Correction", "id_chromatic_aberration_correction"},
    {"Color Mode", "id_color_mode"},
    {"Contrast", "id_contrast"},
    {"Contrast Enhancement", "id_contrast_enhancement"},
    {"Defog", "id_defog"},
    {"Exposure", "id_exposure"},
    {"Flat Field Correction", "id_flat_field_correction"},
    {"Flip", "id_flip"},
    {"Focus", "id_main_focus_mode"},
    {"Gamma", "id_gamma"},
    {"Gamma Curve", "id_gamma_curve"},
    {"Histogram", "id_histogram"},
    {"Hue", "id_hue"},
    {"LED Light", "id_led"},
    {"Local Display Contrast Improvement", "id_local_display_contrast_improvement"},
    {"Negative", "id_negative"},
    {"Nosepiece", "id_nosepiece"},
    {"Optical Zoom", "id_zoom"},
    {"Region of Interest", "id_roi"},
    {"Rotate", "id_rotate"},
    {"Saturation", "id_sat"},
    {"Scene Switch", "id_scene_switch"},
    {"Sharpness", "id_sharpness"},
    {"Sharpness Enhancement", "id_sharpness_enhancement"},
    {"White Balance", "id_white_balance"},
    {"Folders Module", "id_folders_module"},
    {"Measurement Module", "id_measure_module"},
    {"Show Measurement Tools in Full Screen", "id_show_measure_tools_fullscreen"},
    {"Other Settings", "id_other_settings"},
    {"Audit function", "id_audit_function"},
    {"Layer operation", "id_layer_operation"},
    {"Photo Advanced Settings", "id_photo_advanced_settings"},
    {"Report Module", "id_report_module"},
};

// Compared with ui_element, not with the displayed name. Its row never enters the tree, so a save
// does not send it either.
const QString kHiddenElement = QStringLiteral("EnableOptionAuditModule");

} // namespace

QString UserMangerWidget::translatePermissionName(const QString &name) const
{
    for (const PermissionName &entry : kPermissionNames) {
        if (name == QLatin1String(entry.name))
            return tbText(entry.id);
    }
    // A name missing from the table is shown untranslated, so a new element still appears in the
    // tree.
    return name;
}

void UserMangerWidget::initPermissionTree()
{
    QTreeWidget *tree = ui->permission_treeWidget;
    tree->clear();
    tree->setColumnCount(2);
    tree->setHeaderLabels({tbText("id_function_module"), tbText("id_permission")});
    tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    tree->setRootIsDecorated(true);
    tree->setIndentation(15);
    tree->setUniformRowHeights(true);
    tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree->header()->setStretchLastSection(true);
    // Created on the first call and reused after that; the window is its parent, since a view does
    // not take ownership of a delegate.
    if (!m_permissionDelegate)
        m_permissionDelegate = new PermissionComboDelegate(this);
    tree->setItemDelegateForColumn(1, m_permissionDelegate);
    tree->setItemDelegateForColumn(0, m_permissionDelegate);
}

// Rebuilds the tree from scratch, so role edits not yet saved are lost.
void UserMangerWidget::loadPermissionTree()
{
    QTreeWidget *tree = ui->permission_treeWidget;
    tree->clear();
    // The editor offers the role names of the language of this moment, the
    // same names the tree shows and the save reads back.
    m_permissionDelegate->setRoleTexts(User::roleDisplayNames());
    // Set again on every load because clear() leaves the header alone and the language may have
    // changed since the last one.
    tree->setHeaderLabels({tbText("id_function_module"), tbText("id_permission")});
    UserService service;
    const QList<QVariantMap> rows = service.getAllUiPermissions();
    // No rows is treated as a lack of rights. A single entry that cannot be edited explains this,
    // and savePermissionTree recognises it by its text.
    if (rows.isEmpty()) {
        auto *placeholder = new QTreeWidgetItem(tree);
        placeholder->setText(0, tbText("id_insufficient_permissions_or_not_logged_in"));
        placeholder->setText(1, tbText("id_only_system_administrators_can_access"));
        placeholder->setFlags(placeholder->flags() & ~Qt::ItemIsEditable);
        return;
    }
    // The map sorts categories by their untranslated name, so their order is the same in every
    // language. Within a category the rows keep the order the service returned.
    QMap<QString, QList<QVariantMap>> byCategory;
    for (const QVariantMap &row : rows) {
        if (row.value("ui_element").toString() == kHiddenElement)
            continue;
        byCategory[row.value("ui_category").toString()].append(row);
    }
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it) {
        auto *category = new QTreeWidgetItem(tree);
        category->setText(0, translatePermissionName(it.key()));
        category->setFlags(category->flags() & ~Qt::ItemIsEditable);
        for (const QVariantMap &row : it.value()) {
            auto *element = new QTreeWidgetItem(category);
            element->setText(0, translatePermissionName(row.value("ui_name").toString()));
            element->setText(1, User::roleDisplayName(row.value("role").toInt()));
            // The key that savePermissionTree reads back. The visible name is translated and could
            // not identify the element.
            element->setData(0, Qt::UserRole, row.value("ui_element").toString());
            // Tree items are not editable by default, and the flag applies to the whole item, not
            // to a single column.
            element->setFlags(element->flags() | Qt::ItemIsEditable);
        }
        category->setExpanded(true);
    }
    tree->resizeColumnToContents(0);
    // Limits the name column to 260 pixels so long names leave room for the roles; a narrower fit
    // is kept.
    if (tree->columnWidth(0) > 260)
        tree->setColumnWidth(0, 260);
    tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree->header()->setStretchLastSection(true);
}

// Sends every listed element, changed or not: two categories with 3 and 4 elements give 7 pairs.
// Returns true only when the service accepted them.
bool UserMangerWidget::savePermissionTree()
{
    QTreeWidget *tree = ui->permission_treeWidget;
    if (tree->topLevelItemCount() == 0) {
        Desktop::warning(tbText("id_save_failed"), tbText("id_no_permissions_data_to_save"));
        return false;
    }
    // The tree holds only the placeholder from loadPermissionTree, which already tells the user
    // why, so no further message is shown.
    if (tree->topLevelItem(0)->text(0) == tbText("id_insufficient_permissions_or_not_logged_in"))
        return false;
    QList<QPair<QString, int>> roles;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree->topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j) {
            QTreeWidgetItem *element = category->child(j);
            // Turns the displayed role name back into its number, which works only while the
            // tree's texts and the current language agree.
            roles.append({element->data(0, Qt::UserRole).toString(), User::roleFromDisplayName(element->text(1))});
        }
    }
    // All rows or none; a refusal is told to the user.
    UserService service;
    if (!service.updateUiPermissionRoles(roles)) {
        Desktop::warning(tbText("id_save_failed"), tbText("id_insufficient_permissions_or_not_logged_in"));
        return false;
    }
    Desktop::information(tbText("id_save_successful"), tbText("id_ui_permission_settings_successfully_saved"));
    return true;
}

void UserMangerWidget::on_permissions_pushButton_clicked()
{
    savePermissionTree();
    emit permissionsUpdated();
}
