// MarkerPropertySetDialog: modal dialog for the cross-line marker. It
// stores nothing itself: the caller primes it from the drawing settings and
// reads the marker values back after acceptance. Its controls arrive with
// the shape property dialogs; until then it hands back what it was given.
#pragma once

#include <QDialog>
#include <QMap>
#include <QVariant>

class MarkerPropertySetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MarkerPropertySetDialog(QWidget *parent = nullptr);

    // Fills the dialog from the drawing settings map.
    void setProperties(const QMap<int, QVariant> &properties);
    // The marker values, keyed by the cross-marker drawing keys 616 to 629.
    QMap<int, QVariant> properties() const;

private:
    QMap<int, QVariant> m_properties;
};
