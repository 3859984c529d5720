// Style sheets of the colour swatches of the dye colour dialog: raised
// buttons and preview labels filled with one colour. %1, %2 and %3 take the
// red, green and blue components. Included by the dye colour dialog's source
// file.
#pragma once

#include <QString>

namespace {
const QString ColorSwatchButtonStyle = QStringLiteral(
    "QPushButton {border-top:2px solid rgb(227, 227, 227);border-left:2px solid rgb(227, 227, 227);"
    "border-right:2px solid rgb(130, 135, 144);border-bottom:2px solid rgb(130, 135, 144);"
    "background-color: rgb(%1, %2, %3);border-radius: 0px;}"
    "QPushButton:pressed {border-top:2px solid rgb(130, 135, 144);border-left:2px solid rgb(130, 135, 144);"
    "border-right:2px solid rgb(227, 227, 227);border-bottom:2px solid rgb(227, 227, 227);}");

const QString ColorSwatchLabelStyle = QStringLiteral(
    "QLabel {border-top:2px solid rgb(227, 227, 227);border-left:2px solid rgb(227, 227, 227);"
    "border-right:2px solid rgb(130, 135, 144);border-bottom:2px solid rgb(130, 135, 144);"
    "background-color:rgb(%1, %2, %3);}");
} // namespace
