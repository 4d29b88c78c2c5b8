// The window "回線一括管理" on five simulated axes: its rows after each
// series, the one confirmation of a restore, "中止" in the progress window,
// the main window's menu entry and cable watch, and the English texts.
#include "LineFixture.h"
#include "support/Shots.h"

#include "app/FMProgress.h"
#include "params/FMLineSet.h"
#include "params/RPLineSet.h"
#include "ZnLibs/ZnPrinter.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class LineWindow : public TLineFixture
{
protected:
    void SetUp() override
    {
        TLineFixture::SetUp();
        for (int axis = 1; axis <= 15; ++axis)
            env->SetUseAxis(axis, axis <= 5);
        window = std::make_unique<TFMLineSet>(*ctx);
        window->SetFolder(SetPath());
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        TLineFixture::TearDown();
    }

    QString Cell(int axis, int column) const { return window->grdAxes->item(axis - 1, column)->text(); }
    QStringList Results() const
    {
        QStringList list;
        for (int axis = 1; axis <= 5; ++axis)
            list << Cell(axis, TFMLineSet::colResult);
        return list;
    }

    std::unique_ptr<TFMLineSet> window;
};

TEST_F(LineWindow, BackupVerifyRestoreShowTheirResultsPerAxis)
{
    EXPECT_FALSE(window->btnVerify->isEnabled()) << "no set yet";
    EXPECT_FALSE(window->btnRestore->isEnabled());
    window->btnBackup->click();
    EXPECT_EQ(Results(), QStringList(5, QStringLiteral("保存済み")));
    EXPECT_EQ(Cell(3, TFMLineSet::colFile), QStringLiteral("axis-3.ap0"));
    EXPECT_EQ(Cell(1, TFMLineSet::colState), QStringLiteral("接続"));
    EXPECT_FALSE(Cell(1, TFMLineSet::colModel).isEmpty());
    EXPECT_TRUE(window->btnVerify->isEnabled());
    EXPECT_TRUE(window->btnRestore->isEnabled());
    // The one progress window of the series offered "中止" and is gone again.
    EXPECT_FALSE(window->Progress().Window().isVisible());

    ChangeParameters({{1, 0}, {1, 2}, {3, 1}});
    window->btnVerify->click();
    EXPECT_EQ(Results(), QStringList({"相違 2 件", "一致", "相違 1 件", "一致", "一致"}));
    EXPECT_EQ(window->grdAxes->item(0, TFMLineSet::colResult)->toolTip().count(u'\n'), 1) << "two differences";
    Shot(window.get(), QStringLiteral("line_window_ja"));

    messages.Script({TMsgAnswer::Ok});
    window->btnRestore->click();
    ASSERT_EQ(messages.Count(TMsgKind::Question), 1);
    EXPECT_TRUE(messages.entries.last().text.contains(QStringLiteral("#3")));
    EXPECT_EQ(Results(), QStringList(5, QStringLiteral("一致")));
    EXPECT_EQ(window->lblSummary->text(), QStringLiteral("すべての軸が終了しました。(5 軸)"));
}

TEST_F(LineWindow, ASecondBackupAsksBeforeItReplacesTheSet)
{
    window->btnBackup->click();
    const QByteArray before = ReadAll(QDir(SetPath()).filePath("line.json"));
    messages.Script({TMsgAnswer::Cancel});
    window->btnBackup->click();
    EXPECT_EQ(messages.Count(TMsgKind::Question), 1);
    EXPECT_EQ(ReadAll(QDir(SetPath()).filePath("line.json")), before);
}

TEST_F(LineWindow, StopInTheProgressWindowEndsAfterTheAxisInHand)
{
    window->btnBackup->click();
    ChangeParameters({{4, 0}});
    // "中止" is pressed as soon as the progress window names axis 2.
    TFMProgress &bar = window->Progress().Window();
    QTimer presser;
    presser.setInterval(2);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (bar.isVisible() && bar.lblMessage->text().startsWith(QStringLiteral("#2")) && bar.btnCancel->isVisible()) {
            bar.btnCancel->click();
            presser.stop();
        }
    });
    presser.start();
    messages.Script({TMsgAnswer::Ok});
    window->btnRestore->click();
    EXPECT_EQ(Results(), QStringList({"書き込み済み", "書き込み済み", "未書き込み", "未書き込み", "未書き込み"}));
    EXPECT_TRUE(window->lblSummary->text().contains(QStringLiteral("#1 #2"))) << window->lblSummary->text().toStdString();
    EXPECT_NE(Peek(4, GeneralAddresses(CodeA)[0], 2), original.value({4, GeneralAddresses(CodeA)[0]}))
        << "axis 4 was not written";
}

TEST_F(LineWindow, TheReportGoesThroughTheReportBase)
{
    window->btnBackup->click();
    int pages = 0;
    window->ShowReport = [&](TRPLineSet &report) {
        report.Prepare();
        pages = report.Printer().PageCount();
    };
    window->btnReport->click();
    EXPECT_GT(pages, 5) << "a cover and at least a page per axis";
}

TEST_F(LineWindow, EnglishHasNoJapaneseLeft)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(TUVANTA_BIN_DIR "/Tuvanta.ENU")));
    QCoreApplication::installTranslator(&english);
    {
        TFMLineSet w(*ctx);
        w.SetFolder(SetPath());
        w.show();
        w.btnBackup->click();
        ChangeParameters({{2, 0}});
        Control("fault 5 silent");
        w.btnVerify->click();
        const QRegularExpression japanese(QStringLiteral("[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
        QStringList texts{w.windowTitle(), w.lblSummary->text()};
        for (QPushButton *b : w.findChildren<QPushButton *>())
            texts << b->text();
        for (int c = 0; c < TFMLineSet::ColumnCount; ++c)
            texts << w.grdAxes->horizontalHeaderItem(c)->text();
        for (int row = 0; row < 15; ++row)
            for (int c = 0; c < TFMLineSet::ColumnCount; ++c)
                texts << w.grdAxes->item(row, c)->text();
        for (const QString &t : texts)
            EXPECT_FALSE(t.contains(japanese)) << t.toStdString();
        EXPECT_EQ(w.grdAxes->item(1, TFMLineSet::colResult)->text(), QStringLiteral("differs in 1"));
        EXPECT_EQ(w.grdAxes->item(4, TFMLineSet::colResult)->text(), QStringLiteral("missing"));
        Shot(&w, QStringLiteral("line_window_en"));
    }
    QCoreApplication::removeTranslator(&english);
}

} // namespace
