#include "params/RPParameterBase.h"

#include "ZnLibs/ZnPrinter.h"

#include <QLocale>
#include <algorithm>
#include <QPen>

namespace {

bool HasCjk(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x2E80)
            return true;
    return false;
}

// A word wider than its cell would be cut off: let it break anywhere.
QString Breakable(const TZnPrinter &p, int width, const QString &text)
{
    for (const QString &word : text.split(u' '))
        if (p.TextWidth(word) > width) {
            QString out;
            for (QChar c : text) {
                if (!out.isEmpty() && !c.isLowSurrogate())
                    out += QChar(0x200B);
                out += c;
            }
            return out;
        }
    return text;
}

} // namespace

TRPParameterBase::TCell TRPParameterBase::FitCell(TZnPrinter &p, int width, const QString &text, bool title)
{
    // Numbers, symbols and Latin words, and every word of a title, stay in
    // one piece: the cell takes a smaller size of the same font until the
    // widest of them fits. Japanese names still wrap between characters.
    TCell cell{text, double(FontPoints)};
    const bool number = !text.contains(u' ') || text.endsWith(QStringLiteral(" H"));
    if (!HasCjk(text) && number)
        cell.text.replace(u' ', QChar(0x00A0)); // "FFFF H" is one word
    auto widest = [&] {
        int w = 0;
        for (const QString &word : cell.text.split(u' ', Qt::SkipEmptyParts))
            if (title || !HasCjk(word))
                w = std::max(w, p.TextWidth(word));
        return w;
    };
    while (cell.points > MinFontPoints && widest() > width) {
        cell.points -= 0.25;
        p.SetFontHeight(cell.points);
    }
    if (!title)
        cell.text = Breakable(p, width, cell.text);
    p.SetFontHeight(FontPoints);
    return cell;
}

TRPParameterBase::TRPParameterBase(const QString &reportKey, const QString &title, QWidget *owner)
    : TRPCustom(reportKey, title, owner)
{
}

void TRPParameterBase::PlainFont(TZnPrinter &p)
{
    GothicFont(p);
    p.SetFontHeight(FontPoints);
    p.SetFontStyle(false);
    p.SetPen(QPen(Qt::black, 1));
    p.SetBrush(Qt::NoBrush);
}

void TRPParameterBase::DrawHead(TZnPrinter &p, int left, int right, int y, int dateX, int page, const QString &text)
{
    THeadLayout head;
    head.title = QRect(left, y, right - left, 0);
    head.date = QRect(dateX, y, p.PaperSize().width() - dateX, RowHeight);
    head.page = head.date.translated(0, RowHeight);
    head.points = FontPoints;
    DrawPageHead(p, head, page, text);
    PlainFont(p);
}

int TRPParameterBase::RowLines(TZnPrinter &p, const QList<TColumnSpec> &columns, const QStringList &texts,
                               bool titles) const
{
    int lines = 1;
    for (int c = 0; c < columns.size() && c < texts.size(); ++c)
        if (!texts[c].isEmpty()) {
            const int width = columns[c].width - 2 * CellMargin;
            const TCell cell = FitCell(p, width, texts[c], titles);
            p.SetFontHeight(cell.points);
            lines = std::max(lines, p.TextLines(width, cell.text));
            p.SetFontHeight(FontPoints);
        }
    return lines;
}

int TRPParameterBase::DrawRow(TZnPrinter &p, int x, int y, const QList<TColumnSpec> &columns, const QStringList &texts,
                              int lines, bool allCentred)
{
    const int height = lines * RowHeight;
    for (int c = 0; c < columns.size(); ++c) {
        const int w = columns[c].width;
        p.Rectangle(x, y, x + w + 1, y + height + 1);
        if (c < texts.size() && !texts[c].isEmpty()) {
            const TCell cell = FitCell(p, w - 2 * CellMargin, texts[c], allCentred);
            p.SetFontHeight(cell.points);
            p.TextBox(QRect(x + CellMargin, y, w - 2 * CellMargin, height), cell.text,
                      allCentred || columns[c].centred ? TZnPrinter::haCentre : TZnPrinter::haLeft,
                      TZnPrinter::vaCentre, true);
            p.SetFontHeight(FontPoints);
        }
        x += w;
    }
    return y + height;
}

int TRPParameterBase::PageLimit(TZnPrinter &p)
{
    return p.PrintableRect().bottom() - 50;
}
