// SvgIcon: an icon of an SVG file, read once, when it is first drawn.
// QIcon(file) has the SVG icon plug-in make its engine with the file and
// then hands it the same file again, and the engine parses a file it is
// given to check it and again to draw it, so each SVG is parsed three
// times, twice before the window is first shown (the window's many button
// icons are made then). The engine and the pictures are the same.
#pragma once

#include <QIcon>
#include <QString>

class SvgIcon
{
public:
    // As QIcon(path) for an SVG file (any other file is handed to QIcon).
    static QIcon fromFile(const QString &path);
    // Loads the SVG icon plug-in now rather than at the first icon.
    static void loadPlugin();
};
