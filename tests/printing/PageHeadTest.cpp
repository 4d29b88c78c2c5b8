// The page head every report draws: the date texts in both languages, and
// what a head puts on paper, read back from the PDF's text layer.

#include "SampleReport.h"

#include "support/PageImage.h"
#include "support/EnglishTexts.h"

#include <QTranslator>
#include <gtest/gtest.h>

namespace {

struct TDateCase
{
    QDateTime when;
    bool japanese;
    TRPCustom::TDateLabel label;
    const char *expected;
};

// A report of a few pages that has nothing but the head.
class TRPHead : public TRPCustom
{
public:
    using TRPCustom::THeadModels;
    TRPHead() : TRPCustom(QStringLiteral("HeadTest"), QStringLiteral("見出し帳票"), nullptr) {}
    THeadModels models;
    bool picture = false;
    int pages = 2;

protected:
    void BuildPages(TZnPrinter &p) override
    {
        for (int n = 1; n <= pages; ++n) {
            if (n > 1)
                p.NewPage();
            if (picture) {
                DrawPictureHead(p, models, n);
                continue;
            }
            // Boxes of zero height: the head makes them one line high.
            THeadLayout head;
            head.title = QRect(250, 100, 1700, 0);
            head.date = QRect(1500, 100, 450, 0);
            head.page = QRect(1500, 138, 450, 0);
            DrawPageHead(p, head, n);
            DrawHeadModels(p, models, {QRect(255, 214, 840, 38), QRect(1105, 214, 840, 38), QRect(255, 252, 840, 38),
                                       QRect(1105, 252, 840, 38)});
        }
    }
};

} // namespace

TEST(PageHead, DateTextInBothLanguages)
{
    const QDateTime jan(QDate(2026, 1, 5), QTime(9, 7));
    const QDateTime dec(QDate(2025, 12, 31), QTime(23, 59));
    const TDateCase cases[] = {
        {jan, true, TRPCustom::dlPrint, "印刷日時 : 2026/01/05 09:07"},
        {jan, false, TRPCustom::dlPrint, "Print Date : Jan./05/2026 09:07"},
        {dec, true, TRPCustom::dlFile, "ファイル日時 : 2025/12/31 23:59"},
        {dec, false, TRPCustom::dlFile, "File Date : Dec./31/2025 23:59"},
        {dec, true, TRPCustom::dlNone, "2025/12/31 23:59"},
        {QDateTime(QDate(2024, 5, 9), QTime(0, 0)), false, TRPCustom::dlNone, "May./09/2024 00:00"},
        {QDateTime(QDate(2024, 9, 30), QTime(12, 30)), false, TRPCustom::dlPrint, "Print Date : Sep./30/2024 12:30"},
        // A file date that could not be read leaves the label alone.
        {QDateTime(), true, TRPCustom::dlFile, "ファイル日時 : "},
        {QDateTime(), false, TRPCustom::dlFile, "File Date : "},
        {QDateTime(), false, TRPCustom::dlNone, ""},
    };
    for (const TDateCase &c : cases)
        EXPECT_EQ(TRPCustom::DateText(c.when, c.japanese, c.label), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(PageHead, EveryMonthHasItsAbbreviationWithAPoint)
{
    const char *const months[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.",
                                  "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(TRPCustom::DateText(QDateTime(QDate(2027, m, 1), QTime(8, 0)), false),
                  QLatin1String(months[m - 1]) + QStringLiteral("/01/2027 08:00"));
}

TEST(PageHead, WhatTheHeadPrints)
{
    TPrintStoreScope scope;
    struct TCase
    {
        const char *name;
        bool picture;
        bool japanese;
        bool file;
        QStringList present;
        QStringList absent;
    };
    const QList<TCase> cases{
        {"list, file", false, true, true,
         {QStringLiteral("見出し帳票"), QStringLiteral("印刷日時 : 2026/02/03 04:05"), QStringLiteral("ページ : 2"),
          QStringLiteral("モータ型番 : M-1 A"), QStringLiteral("アンプ型番 : TVA-S"),
          QStringLiteral("ファイル名 : head.ap"), QStringLiteral("ファイル日時 : 2025/11/12 13:14")},
         {QStringLiteral("/folder"), QStringLiteral("Print Date")}},
        {"list, axis", false, true, false,
         {QStringLiteral("印刷日時 : 2026/02/03 04:05"), QStringLiteral("モータ型番 : M-1 A")},
         {QStringLiteral("ファイル名"), QStringLiteral("ファイル日時")}},
        {"picture, file", true, true, true,
         {QStringLiteral("見出し帳票"), QStringLiteral("印刷日時 : 2026/02/03 04:05"), QStringLiteral("ページ : 2"),
          QStringLiteral("アンプ型番 : TVA-S"), QStringLiteral("ファイル名 : head.ap"),
          QStringLiteral("ファイル日時 : 2025/11/12 13:14")},
         {QStringLiteral("/folder")}},
        {"picture, English", true, false, true,
         {QStringLiteral("Print Date : Feb./03/2026 04:05"), QStringLiteral("Page : 2"),
          QStringLiteral("Motor model : M-1 A"), QStringLiteral("File Date : Nov./12/2025 13:14")},
         {QStringLiteral("印刷日時"), QStringLiteral("ページ")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TEnglishTexts english(!c.japanese);
        ASSERT_TRUE(english.Ready());
        TRPHead report;
        report.picture = c.picture;
        report.SetJapanese(c.japanese);
        report.SetPrintDate(QDateTime(QDate(2026, 2, 3), QTime(4, 5)));
        // Model texts come padded from the amplifier.
        report.models = {QStringLiteral("M-1 A   "), QStringLiteral("TVA-S  "), c.file,
                         scope.dir.filePath(QStringLiteral("folder/head.ap")),
                         QDateTime(QDate(2025, 11, 12), QTime(13, 14))};
        const QString pdf = scope.dir.filePath(QStringLiteral("head.pdf"));
        QFile::remove(pdf);
        ASSERT_TRUE(report.SavePdf(pdf));
        english.Remove();
        ASSERT_EQ(report.Printer().PageCount(), 2);
        const QString text = PdfPageText(pdf, 2);
        if (text.isNull())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
        for (const QString &s : c.present)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
}
