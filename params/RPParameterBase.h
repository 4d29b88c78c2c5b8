#pragma once

#include "printing/RPCustom.h"

#include <QList>
#include <QStringList>

class TZnPrinter;

// What the parameter list and the verification result share on paper: the
// font, the page head's place, and tables of framed cells whose text wraps
// and whose row grows to the tallest cell.
class TRPParameterBase : public TRPCustom
{
    Q_DECLARE_TR_FUNCTIONS(TRPParameterBase)
public:
    TRPParameterBase(const QString &reportKey, const QString &title, QWidget *owner);

protected:
    enum { RowHeight = 38, CellMargin = 5 };
    static constexpr double FontPoints = 8;
    static constexpr double MinFontPoints = 3;

    // A cell's text as drawn and the font size it takes to keep its words
    // whole within width (title: every word, else numbers and Latin words).
    struct TCell
    {
        QString text;
        double points;
    };
    static TCell FitCell(TZnPrinter &p, int width, const QString &text, bool title);

    struct TColumnSpec
    {
        int width;
        bool centred;
    };

    // Report font at 8 points, thin black pen.
    void PlainFont(TZnPrinter &p);
    // The page head of the lists: the title (the report's, or text) centred
    // over left..right at y, the print date at dateX, y and the page number
    // a row below it; then the report font.
    void DrawHead(TZnPrinter &p, int left, int right, int y, int dateX, int page, const QString &text = QString());
    // Lines the tallest cell of the row needs (at least 1); titles as
    // DrawRow's allCentred draws them.
    int RowLines(TZnPrinter &p, const QList<TColumnSpec> &columns, const QStringList &texts,
                 bool titles = false) const;
    // One row of framed cells at y; returns the y below it.
    int DrawRow(TZnPrinter &p, int x, int y, const QList<TColumnSpec> &columns, const QStringList &texts, int lines,
                bool allCentred = false);
    // The y a row must not pass: the printable area's bottom less 5 mm.
    static int PageLimit(TZnPrinter &p);
};
