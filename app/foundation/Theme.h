// The black and white themes: program-wide theme values read by many
// widgets, the application style sheet and palette, and the display scale.
// applyTheme runs once at start-up; a changed theme applies at the next start.
#pragma once

#include <QString>

extern int CurrentThemeIndex;        // 1 white, otherwise black
extern int CurrentScalingRule;       // value of "AppearanceScalingRules"
extern QString ThemeStyleSheetPath;
extern QString ThemeTextColor;
extern QString ThemeIconPath;        // icon folder with a trailing "/"

void applyTheme();
void loadIconStyleSheet(const QString &styleSheetPath);
double screenDpiScale();
