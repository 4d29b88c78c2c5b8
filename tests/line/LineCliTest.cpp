// tuvanta-cli line ... as a script runs it: the program as a child process
// against five simulated axes, one table row per situation with the exit
// status and what the output must hold.
#include "LineFixture.h"
#include "support/CliProcess.h"

#include "app/cli/Cli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using TRun = TCliProcessRun;

class LineCli : public TLineFixture
{
protected:
    void SetUp() override
    {
        TLineFixture::SetUp();
        engine.ClosePort(); // the program opens the line itself
        ASSERT_TRUE(QFileInfo(Program()).isExecutable()) << Program().toStdString();
    }

    static QString Program() { return QStringLiteral(TUVANTA_BIN_DIR "/tuvanta-cli"); }

    // "@name" is a file in the test's folder.
    TRun Run(const QString &line, const std::function<void()> &during = {})
    {
        QStringList args = {QStringLiteral("--device"), dir.filePath("tty"), QStringLiteral("--baud"),
                            QStringLiteral("57600"), QStringLiteral("--db"), SampleDatabasePath()};
        for (const QString &a : line.split(u' ', Qt::SkipEmptyParts)) {
            const int at = int(a.indexOf(u'@'));
            args << (at >= 0 ? a.left(at) + dir.filePath(a.mid(at + 1)) : a);
        }
        return RunCliProcess(args, [&](QProcess &) {
            if (during)
                during();
        }, 120000);
    }

    void ResetAxes()
    {
        Control("fault * none");
        for (const TAxis &a : Axes())
            Control("axis " + std::to_string(a.number) + " " + QString::number(a.code, 16).toStdString());
    }
};

TEST_F(LineCli, EachProblemHasItsStatus)
{
    struct TCase {
        const char *name;
        std::function<void(LineCli &)> change;
        QString command;
        int status;
        QStringList out; // lines stdout must hold
        QString err;     // a part the error output must hold
    };
    const TCase cases[] = {
        {"unchanged", {}, "line verify @set", 0, {"#1\tsame\t00A101", "#5\tsame\t00A102"}, ""},
        {"three changes on two axes",
         [](LineCli &f) { f.ChangeParameters({{1, 0}, {1, 2}, {3, 1}}); },
         "line verify @set",
         1,
         {"#1\tdiffers 2\t", "#2\tsame\t", "#3\tdiffers 1\t"},
         ""},
        {"axis switched off", [](LineCli &f) { f.Control("fault 2 silent"); }, "line verify @set", 6,
         {"#2\tmissing\t"}, "#2 of the set does not answer"},
        {"axis replaced by another model", [](LineCli &f) { f.Control("axis 4 C201"); }, "line verify @set", 7,
         {"#4\tanother-model\t00C201"}, "#4 holds another model"},
        {"file edited after the backup", [](LineCli &f) { f.EditFile(3); }, "line verify @set", 8,
         {"#3\taltered\t"}, "axis-3.ap0 of #3 was changed after the backup"},
        {"edited and another model: the edit counts",
         [](LineCli &f) {
             f.EditFile(1);
             f.Control("axis 2 C201");
         },
         "line verify @set", 8, {"#1\taltered\t", "#2\tanother-model\t"}, ""},
        {"restore without --yes", [](LineCli &f) { f.ChangeParameters({{2, 0}}); }, "line restore @set", 67,
         {}, "give --yes"},
        {"restore of an edited set", [](LineCli &f) { f.EditFile(5); }, "line restore @set --yes", 8,
         {"#5\taltered\t"}, "nothing was written"},
        {"restore onto a missing axis", [](LineCli &f) { f.Control("fault 4 silent"); }, "line restore @set --yes",
         6, {"#4\tmissing\t"}, "nothing was written"},
        {"no set in the folder", {}, "line verify @nothing", 65, {}, "no line set"},
        {"backup into a folder that is not a set",
         [](LineCli &f) {
             QDir(f.dir.path()).mkpath("other");
             QFile file(f.dir.filePath("other/x.txt"));
             file.open(QIODevice::WriteOnly);
         },
         "line backup @other", 73, {}, "not a line set"},
        {"backup of a silent axis named", [](LineCli &f) { f.Control("fault 5 silent"); },
         "line backup @set2 --axes 4,5", 6, {"#4\tsaved\t00A101", "#5\tsilent\t"}, "saved 1 axes"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        ResetAxes();
        ASSERT_EQ(Run("line backup @set --axes 1,2,3,4,5").status, 0);
        if (c.change)
            c.change(*this);
        const TRun r = Run(c.command);
        EXPECT_EQ(r.status, c.status) << r.out.toStdString() << r.err.toStdString();
        for (const QString &line : c.out)
            EXPECT_TRUE(r.out.contains(line)) << line.toStdString() << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
}

TEST_F(LineCli, RestoreWritesTheSetBackAndVerifiesIt)
{
    ASSERT_EQ(Run("line backup @set").status, 0);
    const auto changes = ChangeParameters({{1, 0}, {1, 2}, {3, 1}});
    const TRun json = Run("line verify @set --json");
    EXPECT_EQ(json.status, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(root.value("baud").toInt(), 57600);
    EXPECT_EQ(root.value("format").toInt(), 1);
    const QJsonArray axes = root.value("axes").toArray();
    ASSERT_EQ(axes.size(), 15) << "every axis examined, the silent ones too";
    const QJsonObject first = axes[0].toObject();
    EXPECT_EQ(first.value("result").toString(), "differs");
    EXPECT_EQ(first.value("file").toString(), "axis-1.ap0");
    EXPECT_EQ(first.value("sha256").toString().size(), 64);
    EXPECT_EQ(first.value("differences").toArray().size(), 2);
    EXPECT_EQ(axes[2].toObject().value("differences").toArray().size(), 1);
    EXPECT_EQ(axes[1].toObject().value("result").toString(), "same");
    EXPECT_EQ(axes[6].toObject().value("result").toString(), "silent");
    const QJsonObject d = first.value("differences").toArray()[0].toObject();
    for (const char *key : {"address", "name", "amplifier", "file"})
        EXPECT_TRUE(d.contains(key)) << key;

    const TRun restore = Run("line restore @set --yes");
    EXPECT_EQ(restore.status, 0) << restore.err.toStdString();
    for (int axis = 1; axis <= 5; ++axis)
        EXPECT_TRUE(restore.out.contains(QStringLiteral("#%1\tsame\t").arg(axis))) << restore.out.toStdString();
    for (const auto &[axis, address] : changes)
        EXPECT_EQ(Peek(axis, address, 2), original.value({axis, address}));
    EXPECT_EQ(Run("line verify @set").status, 0);
}

TEST_F(LineCli, ACablePullInTheMiddleOfABackupKeepsTheOldSet)
{
    ASSERT_EQ(Run("line backup @set --axes 1,2,3,4,5").status, 0);
    const QByteArray before = ReadAll(dir.filePath("set/line.json"));
    // At the line's real pace the backup takes seconds: the pull lands in it.
    Control("linetime on");
    const TRun r = Run("line backup @set --axes 1,2,3,4,5", [this] {
        QThread::msleep(1500);
        Control("pull");
    });
    EXPECT_EQ(r.status, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("the communication cable is not connected")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("no set was written")) << r.err.toStdString();
    EXPECT_EQ(ReadAll(dir.filePath("set/line.json")), before);
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(LineCli, TheReportHoldsTheCoverAndEachAxissList)
{
    ASSERT_EQ(Run("line backup @set --axes 1,2,3").status, 0);
    const TRun r = Run("--lang ja line report @set -o @line.pdf");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QProcess text;
    text.start("pdftotext", {"-layout", dir.filePath("line.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString &part : {QStringLiteral("回線一括管理"), QStringLiteral("axis-2.ap0"), QStringLiteral("00C201"),
                                QStringLiteral("パラメータ一覧 [#1]"), QStringLiteral("パラメータ一覧 [#3]"),
                                QStringLiteral("システムパラメータ")})
        EXPECT_TRUE(pdf.contains(part)) << part.toStdString();
    TLineManifest m;
    ASSERT_TRUE(TDMLineSet::LoadManifest(dir.filePath("set"), m));
    // The hash, in its two halves.
    EXPECT_TRUE(pdf.contains(m.Find(2)->sha256.left(32)));
    EXPECT_TRUE(pdf.contains(m.Find(2)->sha256.mid(32)));
}

TEST_F(LineCli, UsageErrors)
{
    const char *const lines[] = {
        "line",
        "line backup",
        "line sing @set",
        "line verify @set --axes 1",
        "line backup @set --yes",
        "line backup @set --axes 1,G",
        "line backup @set --axes 1,1",
        "line report @set",
        "line verify @set -o @x.pdf",
        "line backup @set --json",
    };
    for (const char *line : lines) {
        const TRun r = Run(QString::fromLatin1(line));
        EXPECT_EQ(r.status, TCli::ExitUsage) << line << ": " << r.err.toStdString();
    }
    const QString help = Run("--help").out;
    for (const char *part : {"line backup DIR", "line verify DIR", "line restore DIR", "line report DIR",
                             "6 an axis of the set is missing", "8 a file of the set was changed"})
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
}

} // namespace
