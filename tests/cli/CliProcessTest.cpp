// tuvanta-cli as scripts run it: the program as a child process against the
// simulator, one table row per case of refusing what is unsafe before
// anything moves, of saying why, and of never reporting success for work
// not done. Each row names the control commands that set the simulator up,
// the command line, the exit status and what the error output must (and
// must not) hold; a check after the run looks at the amplifier or the file.
#include "SimFixture.h"
#include "support/CliProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>

namespace {

using TRun = TCliProcessRun;

class CliProcess : public TSimFixture
{
protected:
    void SetUp() override
    {
        TSimFixture::SetUp();
        engine.ClosePort(); // the program opens the line itself
        ASSERT_TRUE(QFileInfo(Program()).isExecutable()) << Program().toStdString();
        Write("count0.ap0", Header(CodeA) + "PARAM-CNT,0\r\n");
        Write("empty.ap0", "");
        Write("nocode.ap0", "AMP-TYPE,\"x\"\r\nPARAM-CNT,0\r\n");
        Write("truncated.mp0", "MOT-TYP,X\r\nMOT-CNT,17\r\n0,4\r\n1,0x21\r\n2,1\r\n3,1\r\n4,1\r\n5,1\r\n");
        Write("good.mp0", Motor("1"));
        Write("wide.mp0", Motor("0x1FFFF"));
        Write("negative.mp0", Motor("-5"));
        QByteArray repeated = "MOT-TYP,X\r\nMOT-CNT,17\r\n";
        for (int i = 0; i < 17; ++i)
            repeated += QByteArray::number(i == 5 ? 4 : i) + ",1\r\n";
        Write("repeated.mp0", repeated);
        Write("nul.csv", QByteArray("\x2A\x12\x00", 3));
        MakeFifo("fifo");
        ASSERT_TRUE(QFile::link(dir.filePath("fifo"), dir.filePath("link-to-fifo")));
        ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));
        QDir(dir.path()).mkdir("folder");
    }

    static QString Program() { return QStringLiteral(TUVANTA_BIN_DIR "/tuvanta-cli"); }
    static QByteArray Header(int code)
    {
        return "AMP-CODE,0x" + QByteArray::number(code, 16).toUpper().rightJustified(6, '0')
               + "\r\nAMP-TYPE,\"\"\r\nCPU-VER,\"\"\r\n";
    }
    // A motor file of the 17 values model A takes, value 7 replaced.
    static QByteArray Motor(const QByteArray &seventh)
    {
        QByteArray text = "MOT-TYP,X\r\nMOT-CNT,17\r\n";
        for (int i = 0; i < 17; ++i)
            text += QByteArray::number(i) + "," + (i == 7 ? seventh : QByteArray("1")) + "\r\n";
        return text;
    }
    void Write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void MakeFifo(const QString &name) { ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0); }
    bool IsFifo(const QString &name)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    // "@name" is a file in the test's folder.
    QStringList Arguments(const QString &line)
    {
        QStringList args = {QStringLiteral("--device"), dir.filePath("tty"), QStringLiteral("--baud"),
                            QStringLiteral("57600")};
        // The line's own commands take no database.
        static const QStringList plain = {"read", "write", "command", "--help"};
        if (!plain.contains(line.section(u' ', 0, 0)))
            args << QStringLiteral("--db") << SampleDatabasePath();
        for (const QString &a : line.split(u' ', Qt::SkipEmptyParts)) {
            const int at = int(a.indexOf(u'@'));
            args << (at >= 0 ? a.left(at) + dir.filePath(a.mid(at + 1)) : a);
        }
        return args;
    }

    // Runs the program; during is called while it runs (with its process).
    TRun Run(const QString &line, const std::function<void(QProcess &)> &during = {}, int timeoutMs = 60000)
    {
        return RunCliProcess(Arguments(line), during, timeoutMs);
    }

    // Whether axis 1's recorder still waits for its trigger or records.
    bool Armed()
    {
        const std::string state = Control("trace 1");
        return state.rfind("state=0 ", 0) == 0 || state.rfind("state=1 ", 0) == 0;
    }
    QString Log(int axis) { return QString::fromStdString(Control("log " + std::to_string(axis))); }
    void ClearLog(int axis) { Control("log " + std::to_string(axis) + " clear"); }
    // Whether the axis received any of the commands (by their start).
    bool Received(int axis, const QStringList &starts)
    {
        for (const QString &c : Log(axis).split(u' ', Qt::SkipEmptyParts))
            for (const QString &s : starts)
                if (c.startsWith(s))
                    return true;
        return false;
    }
};

// Lines of the command line's own language: English, one per message.
void ExpectEnglishLines(const TRun &r, const std::string &where)
{
    static const QRegularExpression japanese(QStringLiteral("[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    EXPECT_FALSE(r.err.contains(japanese)) << where << ": " << r.err.toStdString();
    // No message glued to the end of a progress line.
    EXPECT_FALSE(r.err.contains(QRegularExpression(QStringLiteral("\\d/\\d+tuvanta-cli")))) << where << ": "
                                                                                           << r.err.toStdString();
}

struct TRow {
    const char *name;
    std::vector<std::string> setup; // control commands before the run
    QString line;
    int status;
    QString errHas;                      // empty: anything
    std::function<void()> after = {};    // a check afterwards
};

} // namespace

TEST_F(CliProcess, RefusesBeforeAnythingMovesAndSaysWhy)
{
    const QString moving[] = {QStringLiteral("W8"), QStringLiteral("W9"), QStringLiteral("WA"),
                              QStringLiteral("WB"), QStringLiteral("WD")};
    auto noRun = [&] {
        QStringList codes;
        for (const QString &m : moving)
            for (int u : {3, 4, 5, 6, 7})
                codes << m + QString::number(u);
        EXPECT_FALSE(Received(1, codes)) << Log(1).toStdString();
    };
    auto nothingWritten = [&] { EXPECT_FALSE(Received(1, {"O", "P", "Q", "Y", "Z"})) << Log(1).toStdString(); };
    auto stillFifo = [&] { EXPECT_TRUE(IsFifo("fifo")); };
    const std::vector<TRow> rows = {
        // 1: commands that turn the servo on or start a run need --yes.
        {"servo-on code without --yes", {}, "command 1 WA3", 67, "--yes", noRun},
        {"JOG forward step without --yes", {}, "command 1 W84", 67, "--yes", noRun},
        {"feed continuation without --yes", {}, "command 1 W96", 67, "--yes", noRun},
        {"status code needs no --yes", {}, "command 1 W01", 0, ""},
        // 2: outputs that are not regular files are refused, nothing replaced.
        {"trace into a FIFO", {}, "trace 1 -o @fifo", 73, "not a regular file", stillFifo},
        {"trace CSV through a link to a FIFO", {}, "trace 1 -o @t.csv --csv @link-to-fifo", 73, "not a regular file",
         stillFifo},
        {"report into a FIFO", {}, "report 1 -o @fifo", 73, "not a regular file", stillFifo},
        {"report into a dangling link", {}, "report 1 -o @dangling", 73, "link to nothing"},
        {"analyse into a FIFO", {}, "analyse 1 --torque 50 --frequency 1 -o @fifo --yes", 73, "not a regular file",
         noRun},
        {"bode into a folder", {}, "analyse 1 --torque 50 --frequency 1 -o @a.csv --bode @folder --yes", 73,
         "not a regular file", noRun},
        // 3: every output and the analyser before the first command.
        {"analyse into a missing folder", {}, "analyse 1 --torque 50 --frequency 1 -o @missing/a.csv --yes", 73,
         "no folder", noRun},
        {"analyse with no analyser", {}, "analyse 1 --torque 50 --frequency 1 -o @a.csv --analyser @none --yes", 67,
         "no analyser", noRun},
        {"trace into a missing folder", {}, "trace 1 -o @missing/t.csv", 73, "no folder",
         [&] { EXPECT_FALSE(Received(1, {"L01", "O"})); }},
        // 4: a file with fewer words is no "same"; a load that writes nothing fails.
        {"verify a count-0 file", {}, "verify @count0.ap0 1", 5, "not compared"},
        {"load a count-0 file", {}, "load @count0.ap0 1", 67, "nothing", nothingWritten},
        // 5: communication failures at identification keep their statuses.
        {"verify, H0 of the wrong form", {"fault 1 h0form first"}, "verify @count0.ap0 1", 4, "communication error"},
        {"verify, bad check", {"fault 1 badcheck"}, "verify @count0.ap0 1", 4, "communication error"},
        {"verify, NAK", {"fault 1 nak"}, "verify @count0.ap0 1", 2, "NAK"},
        {"verify, time-out", {"fault 1 silent"}, "verify @count0.ap0 1", 3, "time-out"},
        // 6: a failed read stops motor before anything is written.
        {"motor read that times out", {"fault 1 silentafter 3"}, "motor 1 @good.mp0 --yes", 3, "time-out",
         nothingWritten},
        // 7, 8: malformed motor files and a FIFO are refused before the line.
        {"truncated motor file", {}, "motor 1 @truncated.mp0 --yes", 65, "broken", nothingWritten},
        {"motor value wider than its parameter", {}, "motor 1 @wide.mp0 --yes", 65, "broken", nothingWritten},
        {"negative value of an unsigned parameter", {}, "motor 1 @negative.mp0 --yes", 65, "broken",
         nothingWritten},
        {"repeated motor index", {}, "motor 1 @repeated.mp0 --yes", 65, "broken", nothingWritten},
        {"motor file is a FIFO", {}, "motor 1 @fifo --yes", 65, "not a regular file", nothingWritten},
        // 9: trigger and channels against the model's tables.
        {"trigger edge the model does not list", {}, "trace 1 --trigger 1,3,0,0 -o @t.csv", 64, "edge 3",
         [&] { EXPECT_FALSE(Received(1, {"L01", "O"})); }},
        {"level on a digital trigger", {}, "trace 1 --trigger 5,0,1,0 -o @t.csv", 64, "level 0"},
        {"channel code outside the tables", {}, "trace 1 --ch1 255 -o @t.csv", 64, "--ch1 255"},
        // 12: writes within memory, even addresses, axis 0 asked.
        {"write past the end of memory", {}, "write 1 FFFFF 1 --length 2", 64, "past address FFFFF", nothingWritten},
        {"4 bytes past the end", {}, "write 1 FFFFE 1 --length 4", 64, "past address FFFFF", nothingWritten},
        {"2 bytes at an odd address", {}, "write 1 F8001 1 --length 2", 64, "even address", nothingWritten},
        {"axis 0 without --yes", {}, "write 0 F8000 1 --length 1", 67, "--yes"},
        // 15: the right words.
        {"0-byte parameter file", {}, "verify @empty.ap0 1", 65, "not a parameter file"},
        {"file without AMP-CODE", {}, "load @nocode.ap0 1", 65, "not a parameter file", nothingWritten},
        {"verify a folder", {}, "verify @folder 1", 65, "not a regular file"},
        {"verify a FIFO", {}, "verify @fifo 1", 65, "not a regular file"},
        {"short option of another command", {}, "identify 1 -o @x", 64, "-o does not belong to identify"},
        {"--yes of another command", {}, "identify 1 --yes", 64, "--yes does not belong to identify"},
        // Files read without an amplifier.
        {"trace show of a NUL line", {}, "trace show @nul.csv", 65, "not an operation trace file"},
        {"analyse show of a NUL line", {}, "analyse show @nul.csv", 65, "not a system analysis file"},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.name);
        Control("fault * none");
        for (const std::string &c : row.setup)
            Control(c);
        ClearLog(1);
        const TRun r = Run(row.line);
        Control("fault * none");
        EXPECT_EQ(r.status, row.status) << row.name << ": " << r.err.toStdString();
        if (!row.errHas.isEmpty()) {
            EXPECT_TRUE(r.err.contains(row.errHas, Qt::CaseInsensitive)) << row.name << ": " << r.err.toStdString();
        }
        ExpectEnglishLines(r, row.name);
        if (row.after)
            row.after();
    }
    EXPECT_TRUE(Run("--help").out.contains(QStringLiteral("W83-W85")));
}

TEST_F(CliProcess, TraceStopsTheRecorderOnTimeOutAndSignalAndWritesNoTriggerAsMinusOne)
{
    // A level the ramp never reaches: the trigger does not come.
    ASSERT_EQ(Control("trace 1 feed 1 ramp 0 2"), "");
    ClearLog(1);
    TRun r = Run("trace 1 --trigger 1,0,30000,50 --timeout 1 -o @t.csv");
    EXPECT_EQ(r.status, 67) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("time-out")) << r.err.toStdString();
    EXPECT_FALSE(Armed()) << Control("trace 1"); // stopped (L03), not left waiting
    EXPECT_FALSE(QFile::exists(dir.filePath("t.csv")));

    ClearLog(1);
    r = Run("trace 1 --trigger 1,0,30000,50 -o @t.csv", [&](QProcess &p) {
        QElapsedTimer clock;
        clock.start();
        while (!p.readAllStandardError().isEmpty() || clock.elapsed() < 1500) {
            if (Log(1).contains("L00"))
                break;
            QThread::msleep(50);
        }
        ::kill(pid_t(p.processId()), SIGINT);
    });
    EXPECT_EQ(r.status, 67) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("interrupted")) << r.err.toStdString();
    EXPECT_FALSE(Armed()) << Control("trace 1"); // stopped (L03), not left waiting
    ExpectEnglishLines(r, "signal");

    // No trigger: none (-1), written as FFFFFFFF.
    r = Run("trace 1 -o @none.csv");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile f(dir.filePath("none.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("TRIGGER-CH,0xFFFFFFFF")) << "no trigger";
    // The file reads back without an amplifier, and exports.
    r = Run("trace show @none.csv --csv @none-plain.csv --png @none.png");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("trigger: none")) << r.out.toStdString();
    EXPECT_GT(QFileInfo(dir.filePath("none-plain.csv")).size(), 0);
    EXPECT_GT(QFileInfo(dir.filePath("none.png")).size(), 0);
}

TEST_F(CliProcess, ACablePullIsSaidForEveryCommand)
{
    const QString commands[] = {
        QStringLiteral("monitor 1 --count 1000 --interval 20"),
        QStringLiteral("verify @count0.ap0 1"),
        QStringLiteral("report 1 -o @r.pdf"),
        QStringLiteral("trace 1 --trigger 1,0,30000,50 --timeout 20 -o @p.csv"),
    };
    // Slow answers, so that the pull falls in the middle of each command.
    Control("linetime on");
    Control("turnaround 20");
    for (const QString &line : commands) {
        SCOPED_TRACE(line.toStdString());
        const TRun r = Run(line, [&](QProcess &) {
            QThread::msleep(400);
            Control("pull");
        });
        Control("plug");
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(r.err.contains("the communication cable is not connected") || r.err.contains("cannot open"))
            << r.err.toStdString();
        ExpectEnglishLines(r, line.toStdString());
    }
}
