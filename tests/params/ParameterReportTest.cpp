// The printed parameter list as its reader sees it: the texts of each page
// of the PDF (poppler's pdftotext), the header on every page, the values,
// and the page breaks that keep a group's heading with its first row.
#include "params/ParameterReport.h"
#include "params/RPUserParameter.h"

#include "ZnLibs/ZnPrintSettings.h"
#include "support/PageImage.h"
#include "support/EnglishTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Group and row names without Latin letters or digits, which the PDF's text
// layer keeps apart reliably.
QString Kanji(int n)
{
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    QString out;
    do {
        out.prepend(digits[n % 10]);
        n /= 10;
    } while (n > 0);
    return out;
}

QString FirstRowName(int group)
{
    return QStringLiteral("群") + Kanji(group) + QStringLiteral("の先頭");
}

QString RowName(int group, int row)
{
    return QStringLiteral("群") + Kanji(group) + QStringLiteral("の行") + Kanji(row) + QStringLiteral("号");
}

TParameterReport Content(const QList<int> &groupSizes)
{
    TParameterReport c;
    c.empty = false;
    c.motorModel = QStringLiteral("モータ甲");
    c.ampModel = QStringLiteral("アンプ乙");
    c.fileName = QStringLiteral("/somewhere/else/list.ap0");
    c.fileDate = QDateTime(QDate(2026, 3, 4), QTime(5, 6));
    c.fileLine = true;
    c.levelName = QStringLiteral("スタンダードレベル");
    c.japanese = true;
    c.systemTitles = {QStringLiteral("ﾍﾟｰｼﾞ"), QStringLiteral("名称"), QStringLiteral("現在設定値")};
    c.systemRows = {{QStringLiteral("--"), QStringLiteral("アンプ容量"), QStringLiteral("四百")},
                    {QStringLiteral("00"), QStringLiteral("主回路電源入力種別"), QStringLiteral("三相")}};
    c.generalTitles = {QStringLiteral("ﾍﾟｰｼﾞ"), QStringLiteral("シンボル"), QStringLiteral("名称"),
                       QStringLiteral("現在設定値"), QStringLiteral("単位"), QStringLiteral("下限値"),
                       QStringLiteral("上限値"), QStringLiteral("標準設定値")};
    for (int g = 0; g < groupSizes.size(); ++g) {
        TParameterReport::TGroup group;
        group.modeNo = g;
        for (int r = 0; r < groupSizes[g]; ++r)
            group.rows << QStringList{QStringLiteral("%1").arg(r, 2, 10, QChar(u'0')), QStringLiteral("記号"),
                                      r == 0 ? FirstRowName(g) : RowName(g, r), QStringLiteral("値") + Kanji(r),
                                      QStringLiteral("単"), QStringLiteral("下"), QStringLiteral("上"),
                                      QStringLiteral("標")};
        c.groups << group;
    }
    return c;
}

class ParameterReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TZnPrintSettings::SetStoreFile(dir.filePath(QStringLiteral("printers.ini")));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    }
    void TearDown() override { TZnPrintSettings::SetStoreFile(QString()); }

    // The report as PDF; its pages' texts.
    QStringList Pages(const TParameterReport &content)
    {
        TRPUserParameter report;
        report.SetContent(content);
        report.SetPrintDate(QDateTime(QDate(2026, 12, 11), QTime(9, 30)));
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        QFile::remove(pdf);
        EXPECT_TRUE(report.SavePdf(pdf));
        if (!shot.isEmpty() && !qEnvironmentVariableIsEmpty("TUVANTA_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("TUVANTA_SHOTS") + u'/' + shot + QStringLiteral(".pdf"));
        QStringList pages;
        for (int n = 1; n <= report.Printer().PageCount(); ++n)
            pages << PdfPageText(pdf, n);
        return pages;
    }

    QTemporaryDir dir;
    QString shot; // the name the PDF is kept under in TUVANTA_SHOTS
};

} // namespace

TEST_F(ParameterReport, EveryPageCarriesTheHeader)
{
    const QStringList pages = Pages(Content({30, 30, 30, 30}));
    ASSERT_GE(pages.size(), 2);
    for (int n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE(n + 1);
        const QString &t = pages[n];
        EXPECT_EQ(t.count(QStringLiteral("パラメータ一覧")), 1);
        for (const QString &s : {QStringLiteral("印刷日時 : 2026/12/11 09:30"),
                                 QStringLiteral("ページ : %1").arg(n + 1), QStringLiteral("モータ型番 : モータ甲"),
                                 QStringLiteral("アンプ型番 : アンプ乙"), QStringLiteral("ファイル名 : list.ap"), // digits after letters drop out of the text layer
                                 QStringLiteral("ファイル日時 : 2026/03/04 05:06"),
                                 QStringLiteral("表示レベル : スタンダードレベル")})
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("/somewhere")));
    }
    // The system section once, at the top, with its values.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("システムパラメータ")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("四百")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("主回路電源入力種別")));
    for (int n = 1; n < pages.size(); ++n)
        EXPECT_FALSE(pages[n].contains(QStringLiteral("システムパラメータ"))) << n + 1;

    // Without the file line the header names no file.
    TParameterReport axis = Content({3});
    axis.fileLine = false;
    const QStringList one = Pages(axis);
    ASSERT_EQ(one.size(), 1);
    EXPECT_FALSE(one[0].contains(QStringLiteral("ファイル名")));
    EXPECT_FALSE(one[0].contains(QStringLiteral("ファイル日時")));
    EXPECT_TRUE(one[0].contains(QStringLiteral("表示レベル : スタンダードレベル")));
}

// The head in the report's language: the print date and file date with the
// month's abbreviation, the labels as the translation has them.
TEST_F(ParameterReport, HeaderInBothLanguages)
{
    struct TCase
    {
        bool japanese;
        QStringList present;
    };
    const QList<TCase> cases{
        {true,
         {QStringLiteral("印刷日時 : 2026/12/11 09:30"), QStringLiteral("ページ : 1"),
          QStringLiteral("ファイル日時 : 2026/03/04 05:06")}},
        {false,
         {QStringLiteral("Print Date : Dec./11/2026 09:30"), QStringLiteral("Page : 1"),
          QStringLiteral("Motor model : モータ甲"), QStringLiteral("Amplifier model : アンプ乙"),
          QStringLiteral("File Date : Mar./04/2026 05:06")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.japanese ? "Japanese" : "English");
        TEnglishTexts english(!c.japanese);
        ASSERT_TRUE(english.Ready());
        TParameterReport content = Content({30, 30});
        content.japanese = c.japanese;
        shot = c.japanese ? QStringLiteral("parameter_list_ja") : QStringLiteral("parameter_list_en");
        const QStringList pages = Pages(content);
        english.Remove();
        ASSERT_FALSE(pages.isEmpty());
        for (const QString &s : c.present)
            EXPECT_TRUE(pages[0].contains(s)) << s.toStdString() << "\n" << pages[0].toStdString();
    }
}

// Group sizes that move the headings across the page ends row by row: at
// some page end a heading, its column titles and its first row no longer
// fit, and the group must start on the next page. On every page the
// headings are exactly those of the groups whose rows it shows (a heading
// left alone at a page end, or rows continued without their heading, break
// that), every row is printed once, and the first row of each group shares
// its page with the group's heading.
TEST_F(ParameterReport, AGroupHeadingStaysWithItsFirstRow)
{
    QList<int> sizes;
    for (int g = 0; g < 24; ++g)
        sizes << 1 + (g * 7) % 11;
    const QStringList pages = Pages(Content(sizes));
    ASSERT_GE(pages.size(), 3);
    QList<int> firstRowPage(sizes.size(), -1);
    for (int n = 0; n < pages.size(); ++n) {
        const QString &t = pages[n];
        int groupsShown = 0;
        for (int g = 0; g < sizes.size(); ++g) {
            bool shown = t.contains(FirstRowName(g));
            if (shown)
                firstRowPage[g] = n;
            for (int r = 1; r < sizes[g] && !shown; ++r)
                shown = t.contains(RowName(g, r));
            groupsShown += shown;
        }
        EXPECT_EQ(t.count(QStringLiteral("一般パラメータ [Group")), groupsShown) << "page " << n + 1 << "\n"
                                                                               << t.toStdString();
        EXPECT_EQ(t.count(QStringLiteral("シンボル")), groupsShown) << "page " << n + 1;
    }
    for (int g = 0; g < sizes.size(); ++g)
        EXPECT_GE(firstRowPage[g], 0) << g;
    // Every row once in the whole report.
    const QString all = pages.join(QStringLiteral("\n"));
    for (int g = 0; g < sizes.size(); ++g)
        for (int r = 1; r < sizes[g]; ++r)
            EXPECT_EQ(all.count(RowName(g, r)), 1) << g << "/" << r;
}

// A group longer than a page goes on under its heading and column titles
// repeated at the top of the next page.
TEST_F(ParameterReport, ALongGroupRepeatsItsHeadingOnTheNextPage)
{
    const QStringList pages = Pages(Content({3, 120}));
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages[0].count(QStringLiteral("一般パラメータ [Group")), 2);
    for (int n = 1; n < pages.size(); ++n) {
        EXPECT_EQ(pages[n].count(QStringLiteral("一般パラメータ [Group")), 1) << n + 1;
        EXPECT_EQ(pages[n].count(QStringLiteral("標準設定値")), 1) << n + 1;
    }
    EXPECT_TRUE(pages.last().contains(RowName(1, 119)));
}
