// Printed parameter lists keep every number and every title word whole.
#include "SampleReport.h"
#include "support/LongestValues.h"

#include "defdb/ValueCodec.h"
#include "params/RPParameterBase.h"

#include <gtest/gtest.h>

namespace {

// Fits cells of the given widths as the parameter list draws them.
class TRPCellProbe : public TRPParameterBase
{
public:
    TRPCellProbe() : TRPParameterBase(QStringLiteral("Probe"), QStringLiteral("probe"), nullptr) {}
    struct TCase {
        QString text;
        int width; // the column less its margins, 0.1 mm
        bool title;
    };
    struct TFitted {
        double points;
        int lines;
        int widestWord;
        QString text;
    };
    QList<TCase> cases;
    QList<TFitted> fitted;

protected:
    void BuildPages(TZnPrinter &p) override
    {
        PlainFont(p);
        for (const TCase &c : cases) {
            const TCell cell = FitCell(p, c.width, c.text, c.title);
            p.SetFontHeight(cell.points);
            int widest = 0;
            for (const QString &word : cell.text.split(u' ', Qt::SkipEmptyParts))
                widest = std::max(widest, p.TextWidth(word));
            fitted.push_back({cell.points, p.TextLines(c.width, cell.text), widest, cell.text});
            p.SetFontHeight(FontPoints);
        }
    }
};

// The columns of the general list (0.1 mm) less the two 0.5 mm margins.
constexpr int Now = 300 - 10, Min = 105 - 10, Max = 105 - 10, Standard = 300 - 10, Page = 80 - 10;
constexpr int Level = 185 - 10; // the verification list's level column

TEST(PrintedCells, LongestValueOfEachDataFormStaysOnOneLine)
{
    TPrintStoreScope scope;
    TRPCellProbe probe;
    for (const TLongestValue &v : LongestValues())
        for (int width : {Now, Min, Max, Standard})
            probe.cases.push_back({QString::fromUtf8(v.text), width, false});
    // What the list printed split before: "100000 / 0", "-21474 / 83647".
    probe.cases.push_back({QStringLiteral("1000000"), Min, false});
    probe.cases.push_back({QStringLiteral("-2147483647"), Max, false});
    probe.Prepare();
    ASSERT_EQ(probe.fitted.size(), probe.cases.size());
    for (int i = 0; i < probe.cases.size(); ++i) {
        const auto &c = probe.cases[i];
        const auto &f = probe.fitted[i];
        EXPECT_EQ(f.lines, 1) << c.text.toStdString() << " in " << c.width;
        EXPECT_LE(f.widestWord, c.width) << c.text.toStdString() << " in " << c.width;
        EXPECT_LE(f.points, 8.0);
        EXPECT_GE(f.points, 3.0);
    }
    // A value that fits keeps the list's 8 points.
    EXPECT_EQ(probe.fitted[0].points, 8.0); // "4294967295" in the current-value column
}

TEST(PrintedCells, TitleWordsAreNeverSplitInEitherLanguage)
{
    TPrintStoreScope scope;
    TRPCellProbe probe;
    const QList<std::pair<QString, int>> titles = {
        {QStringLiteral("下限値"), Min},           {QStringLiteral("上限値"), Max},
        {QStringLiteral("Minimum"), Min},          {QStringLiteral("Maximum"), Max},
        {QStringLiteral("標準設定値"), Standard},  {QStringLiteral("Standard value"), Standard},
        {QStringLiteral("パラメータレベル"), Level}, {QStringLiteral("Parameter level"), Level},
        {QStringLiteral("ﾍﾟｰｼﾞ"), Page},           {QStringLiteral("Page"), Page}};
    for (const auto &[text, width] : titles)
        probe.cases.push_back({text, width, true});
    // A Japanese name still wraps between its characters at the list's size.
    probe.cases.push_back({QStringLiteral("速度ループ積分時定数速度ループ積分時定数速度ループ積分時定数"), 500 - 10, false});
    probe.Prepare();
    ASSERT_EQ(probe.fitted.size(), probe.cases.size());
    for (int i = 0; i < titles.size(); ++i) {
        const auto &c = probe.cases[i];
        const auto &f = probe.fitted[i];
        EXPECT_LE(f.widestWord, c.width) << c.text.toStdString();
        EXPECT_LE(f.lines, int(c.text.count(u' ')) + 1) << c.text.toStdString();
    }
    EXPECT_EQ(probe.fitted.last().points, 8.0);
    EXPECT_GT(probe.fitted.last().lines, 1);
}

} // namespace
