// The general parameter grid's columns fit their titles and the longest
// value of each DATAFORM, in Japanese and in English.
#include "Shots.h"
#include "support/LongestValues.h"

#include "defdb/ValueCodec.h"
#include "params/DMUserParameter.h"
#include "params/FMParameterTable.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

void CheckFitted(const char *language)
{
    const QList<TLongestValue> values = LongestValues();
    const TTableDataRows table = LongestTable();
    const TDecimalSettings settings = LongestSettings();
    using C = TDMUserParameter;
    auto field = [](int column) {
        switch (column) {
        case C::colMin: return TValueField::Min;
        case C::colMax: return TValueField::Max;
        case C::colStandard: return TValueField::Standard;
        case C::colInput: return TValueField::Input;
        default: return TValueField::Now;
        }
    };
    auto isValue = [](int c) {
        return c == C::colNow || c == C::colInput || c == C::colMin || c == C::colMax || c == C::colStandard;
    };
    TParameterGrid g;
    for (int c = 0; c < C::ColumnCount; ++c)
        g.titles.push_back(C::ColumnTitle(C::TColumn(c)));
    g.rows = [&] { return int(values.size()); };
    g.text = [&](int row, int column) {
        const TParamDef &def = values[row].def;
        return isValue(column) ? ValueCodec::LongestValueText(field(column), def, settings, table) : QString();
    };
    g.widest = [&](int column) {
        QString longest;
        for (int row = 0; row < int(values.size()); ++row)
            if (g.text(row, column).size() > longest.size())
                longest = g.text(row, column);
        return longest;
    };
    TFMParameterTable model(g);
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 500);
    model.FitColumns(&view);
    const QFontMetrics fm(view.font());
    for (int c = 0; c < C::ColumnCount; ++c) {
        EXPECT_GE(view.columnWidth(c), view.horizontalHeader()->sectionSizeHint(c)) << language << " " << c;
        EXPECT_GT(view.columnWidth(c), fm.horizontalAdvance(g.titles[size_t(c)])) << language << " " << c;
        for (int row = 0; row < int(values.size()); ++row)
            EXPECT_GT(view.columnWidth(c), fm.horizontalAdvance(g.text(row, c)) + 6)
                << language << " " << values[row].what << " in column " << c;
    }
    // The widest value of all, a 4-byte signed number, fits the standard column.
    EXPECT_GT(view.columnWidth(C::colStandard), fm.horizontalAdvance(QStringLiteral("-2147483648")) + 6);
    view.show();
    Shot(&view, QStringLiteral("grid-longest-values_") + QLatin1String(language));
}

TEST(GridColumns, FitTitleAndLongestValueOfEachDataForm)
{
    CheckFitted("ja");
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(TUVANTA_BIN_DIR "/Tuvanta.ENU")));
    QCoreApplication::installTranslator(&english);
    EXPECT_EQ(TDMUserParameter::ColumnTitle(TDMUserParameter::colStandard), QStringLiteral("Standard value"));
    CheckFitted("en");
    QCoreApplication::removeTranslator(&english);
}

} // namespace
