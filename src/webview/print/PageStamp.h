#pragma once

#include "shared/InterfaceLanguage.h"

#include <QByteArray>
#include <QString>

// The title at the top and the page number at the bottom of every printed page.
struct PageStamp
{
    QString title;
    InterfaceLanguage language = InterfaceLanguage::Vietnamese;
    // Only the first pages of a longer document: their count is not known yet.
    bool countUnknown = false;
};

// "Trang 3 / 26", or "Page 3 of 26" in the English interface; "Trang 3" or
// "Page 3" while the count is unknown (pageCount 0).
QString PageNumberText(int page, int pageCount, InterfaceLanguage language);

struct PdfResult
{
    QByteArray pdf;
    QString error; // empty on success
};

// The same PDF with the stamp written as real text on every page, inside the
// page's top and bottom margins (marginPoints high).
PdfResult StampPages(const QByteArray &pdf, const PageStamp &stamp, qreal marginPoints);

// Only the pages first to last (1-based, inclusive) of the PDF.
PdfResult KeepPages(const QByteArray &pdf, int first, int last);
