// PdfTextMap: mends what a PDF file tells readers about the characters its
// glyphs show. Qt's PDF writer names each glyph by the lowest code point
// whose font-map entry points at it. The CJK fonts draw an ideograph and its
// radical (日 and ⽇, 長 and ⻑) with one glyph, and the radicals' code points
// are the lower ones, so text copied, searched or extracted from the file
// came out as radicals. mendRadicals() names such glyphs by the ideograph the
// radical stands for; the pages look exactly as before.
#pragma once

#include <QByteArray>
#include <QString>

class PdfTextMap
{
public:
    // Rewrites the ToUnicode maps of a PDF written by Qt and moves the cross
    // reference table to match. False, with a reason, when the file is not
    // laid out as expected; pdf is then unchanged.
    static bool mendRadicals(QByteArray *pdf, QString *error = nullptr);

    // The ideograph a CJK radical stands for, or the code point itself.
    static uint ideographFor(uint codePoint);

    // One ToUnicode map's text with its radicals mended (the same entries
    // and entry counts; a range that runs through a radical becomes a list).
    static QByteArray mendCMap(const QByteArray &cmap, bool *changed = nullptr);
};
