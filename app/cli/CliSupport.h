#pragma once

#include "app/Messenger.h"
#include "app/Progress.h"
#include "comm/TranAmp.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QTextStream>

#include <csignal>

// The engine that remembers why the last exchange failed, for the exit
// status.
class TRecordingAmp final : public TTranAmp
{
public:
    TTranResult Transact(uint8_t addressByte, const QByteArray &command, QByteArray &answer) override;
    TTranResult lastFailure = trOk;
};

class TCliProgress;
class TRunControl;

// After a run that moves a motor: says on err when its end command did not
// reach the amplifier (which may then still be running, servo on), and
// gives the exit status: 128 + the signal when a signal ended it, else
// status.
int CliRunEnd(QTextStream &err, const TRunControl &run, const QString &name, int status);

// SIGINT, SIGTERM and SIGHUP while a command may move a motor, from its
// first exchange that can to its last. The first signal asks the run to end
// (it says so on the error output); the run's loops see it through
// Caught() and end in order: servo off, end command. Signals during that end
// are noted and do not cut it short. One guard at a time; outside it the
// signals do what they did before.
class TCliStopGuard
{
public:
    TCliStopGuard();
    ~TCliStopGuard();
    TCliStopGuard(const TCliStopGuard &) = delete;
    TCliStopGuard &operator=(const TCliStopGuard &) = delete;

    // The first signal caught (0: none yet).
    static int Caught();
    static bool Active();
    // The exit status for an interrupted run: 128 + the signal.
    static int ExitStatus() { return 128 + Caught(); }

private:
    struct sigaction previous[3] {};
};

// Messages of the modules go to the error output, one line each; questions
// are answered by --yes, or declined with a hint.
class TCliMessenger final : public TMessenger
{
public:
    TCliMessenger(QTextStream &err, bool yes);
    ~TCliMessenger() override;
    TMsgAnswer Show(TMsgKind kind, const QString &text, TMsgButtons buttons, const QString &caption) override;
    int questions = 0;
    int declined = 0;
    // An unfinished progress line is ended before a message prints.
    TCliProgress *progress = nullptr;
    // Held: messages (not questions) are kept in held instead of printed;
    // the command says what went wrong in a line of its own.
    bool hold = false;
    QList<QPair<TMsgKind, QString>> held;
    // English for the questions the windows ask in Japanese.
    QHash<QString, QString> english;
    // Texts not printed: the transaction layer's failure warnings, which the
    // command says in a line of its own (with the cable's state).
    QSet<QString> quiet;

private:
    QTextStream &err;
    bool yes;
};

// The progress of a series on the error output: the title, then the steps
// (a line each tenth, so a log stays short). Ctrl-C during a series is the
// progress window's button: "サーボオフ" when the series shows one (the
// motor comes to rest), else "中止"; a second Ctrl-C ends the program as
// usual.
class TCliProgress final : public TProgress
{
public:
    explicit TCliProgress(QTextStream &err);
    ~TCliProgress() override;

    void Start(const QString &title, const QString &text, int max) override;
    void Step() override;
    void Finish() override;
    void SetText(const QString &text) override;
    void SetMax(int max) override;
    void SetPosition(int position) override;
    int Position() const override { return position; }
    // Ends an unfinished progress line, so that the next line stands alone.
    void BreakLine() { EndLine(); }
    // English titles for the series' Japanese ones.
    QHash<QString, QString> titles;
    void ShowButtons(bool cancel, bool servoOff) override;
    int Request() const override;
    void ClearRequest() override;
    void Hide() override;
    void Show() override;

private:
    void Print();
    void EndLine();
    void Arm(bool on);

    QTextStream &err;
    QString title;
    int max = 0, position = 0, shown = -1;
    bool cancelButton = false, servoOffButton = false;
    bool armed = false;
    bool installed = false; // its own SIGINT handler is in place
    int cleared = 0; // interrupts counted when the request was last cleared
    struct sigaction previous {};
};

// Files a command names, checked before anything is sent: an output must be
// a regular file or a new name in a folder that takes a new file (no device,
// FIFO, folder or link to one, no dangling link); an input must be a regular
// file (a FIFO would block the open for ever). False with the reason.
namespace CliFiles {
bool CanWrite(const QString &file, QString &problem);
bool CanRead(const QString &file, QString &problem);
// A parameter file that reads and has a model code; else one line on err
// ("not a valid parameter file", "not a parameter file") and false.
bool ParameterFileReadable(QTextStream &err, const QString &file);
}

// The language files beside the program: the English one is installed for
// the command line's messages (its lines are English); Japanese output
// (--lang ja, or Language=Japanese in the settings) takes it off while a
// report is drawn.
namespace CliLanguage {
// Installs the English translation when one lies beside the program.
bool InstallEnglish();
// Takes the English translation off while it lives (for Japanese drawing).
class TJapaneseScope
{
public:
    explicit TJapaneseScope(bool japanese);
    ~TJapaneseScope();
    TJapaneseScope(const TJapaneseScope &) = delete;
    TJapaneseScope &operator=(const TJapaneseScope &) = delete;

private:
    bool removed = false;
};
}
