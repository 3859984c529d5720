// RegularExpressionValidator: a regular-expression validator that announces
// rejected input, so that a dialog can tell the user why a keystroke did not
// appear (the file-name fields of the photo and recording settings).
#pragma once

#include <QRegularExpressionValidator>

class RegularExpressionValidator : public QRegularExpressionValidator
{
    Q_OBJECT

public:
    explicit RegularExpressionValidator(const QRegularExpression &re, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

Q_SIGNALS:
    void inputError() const;
};
