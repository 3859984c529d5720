// The cross-line marker dialog as far as the annotation page needs it.
#include "dialogs/MarkerPropertySetDialog.h"

MarkerPropertySetDialog::MarkerPropertySetDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MarkerPropertySetDialog"));
}

void MarkerPropertySetDialog::setProperties(const QMap<int, QVariant> &properties)
{
    m_properties.clear();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key() >= 616 && it.key() <= 629)
            m_properties.insert(it.key(), it.value());
}

QMap<int, QVariant> MarkerPropertySetDialog::properties() const { return m_properties; }

#include "moc_MarkerPropertySetDialog.cpp"
