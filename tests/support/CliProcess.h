#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// tuvanta-cli as a child process, the way a script starts it: C.UTF-8, no
// display. during runs while it runs (with the process); a program that
// does not end in time is killed and reports "(did not end)".
struct TCliProcessRun {
    int status = -1;
    QString out, err;
};

inline TCliProcessRun RunCliProcess(const QStringList &args, const std::function<void(QProcess &)> &during = {},
                                    int timeoutMs = 60000)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(TUVANTA_BIN_DIR "/tuvanta-cli"), args);
    TCliProcessRun r;
    if (!p.waitForStarted(10000))
        return r;
    if (during)
        during(p);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.err = QStringLiteral("(did not end)");
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128 + 9;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
