#include "app/cli/CliSupport.h"

#include "ZnLibs/PathUtils.h"
#include "app/DMEnvironment.h"
#include "defdb/Buffer.h"
#include "params/ParameterFile.h"
#include "testrun/RunControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTranslator>

#include <atomic>

#include <unistd.h>

namespace {
std::atomic<int> g_interrupts{0};
std::atomic<int> g_caught{0};
std::atomic<bool> g_guarded{false};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnStopSignal(int sig)
{
    int none = 0;
    if (!g_caught.compare_exchange_strong(none, sig))
        return; // the end is under way: let it finish
    // Only write() is safe here; the texts are fixed.
    const char *text = sig == SIGINT    ? "tuvanta-cli: SIGINT: ending the run (servo off, end command)\n"
                       : sig == SIGTERM ? "tuvanta-cli: SIGTERM: ending the run (servo off, end command)\n"
                                        : "tuvanta-cli: SIGHUP: ending the run (servo off, end command)\n";
    size_t n = 0;
    while (text[n])
        ++n;
    [[maybe_unused]] const ssize_t w = ::write(2, text, n);
}

void OnInterrupt(int)
{
    // A second Ctrl-C while the first is not yet taken ends the program.
    if (g_interrupts.fetch_add(1) >= 1) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
}
} // namespace

TCliStopGuard::TCliStopGuard()
{
    g_caught = 0;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART; // an exchange's reads and writes go on
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &sa, &previous[i]);
    g_guarded = true;
}

TCliStopGuard::~TCliStopGuard()
{
    g_guarded = false;
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &previous[i], nullptr);
}

int TCliStopGuard::Caught()
{
    return g_caught.load();
}

bool TCliStopGuard::Active()
{
    return g_guarded.load();
}

int CliRunEnd(QTextStream &err, const TRunControl &run, const QString &name, int status)
{
    if (run.Ended() && !run.EndSent()) {
        err << "tuvanta-cli: the end command did not reach axis #" << TRunControl::AxisDigit(run.Axis())
            << ": the amplifier may still be running in its " << name << " mode with the servo on\n";
        err.flush();
    }
    if (const int sig = TCliStopGuard::Caught(); TCliStopGuard::Active() && sig) {
        if (run.EndSent()) {
            err << "tuvanta-cli: the run was ended (end command sent)\n";
            err.flush();
        }
        return TCliStopGuard::ExitStatus();
    }
    return status;
}

TTranResult TRecordingAmp::Transact(uint8_t addressByte, const QByteArray &command, QByteArray &answer)
{
    const TTranResult r = TTranAmp::Transact(addressByte, command, answer);
    if (r != trOk)
        lastFailure = r;
    return r;
}

TCliMessenger::TCliMessenger(QTextStream &err, bool yes) : err(err), yes(yes)
{
    TMessenger::SetInstance(this);
}

TCliMessenger::~TCliMessenger()
{
    TMessenger::SetInstance(nullptr);
}

TMsgAnswer TCliMessenger::Show(TMsgKind kind, const QString &text, TMsgButtons buttons, const QString &)
{
    if (kind != TMsgKind::Question && quiet.contains(text))
        return TMsgAnswer::Ok;
    if (hold && kind != TMsgKind::Question) {
        held.append({kind, text});
        return TMsgAnswer::Ok;
    }
    if (progress)
        progress->BreakLine();
    QString line = english.value(text, text);
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    err << "tuvanta-cli: " << line;
    if (kind != TMsgKind::Question) {
        err << "\n";
        err.flush();
        return TMsgAnswer::Ok;
    }
    ++questions;
    const bool okButtons = buttons == TMsgButtons::Ok || buttons == TMsgButtons::OkCancel;
    err << (yes ? " -> yes (--yes)\n" : " -> no (give --yes to go on)\n");
    err.flush();
    if (!yes)
        ++declined;
    return yes ? (okButtons ? TMsgAnswer::Ok : TMsgAnswer::Yes) : (okButtons ? TMsgAnswer::Cancel : TMsgAnswer::No);
}

TCliProgress::TCliProgress(QTextStream &err) : err(err) {}

TCliProgress::~TCliProgress()
{
    Arm(false);
}

void TCliProgress::Arm(bool on)
{
    if (on == armed)
        return;
    armed = on;
    // Under a stop guard its handler stays; a signal is the button then.
    if (on && TCliStopGuard::Active())
        return;
    if (!on && !installed)
        return;
    installed = on;
    if (on) {
        g_interrupts = 0;
        cleared = 0;
        struct sigaction sa {};
        sa.sa_handler = OnInterrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &previous);
    } else {
        sigaction(SIGINT, &previous, nullptr);
    }
}

void TCliProgress::Start(const QString &title, const QString &, int max)
{
    this->title = titles.value(title, title);
    this->max = max;
    position = 0;
    shown = -1;
    Arm(cancelButton || servoOffButton);
    Print();
}

void TCliProgress::Step()
{
    if (position < max)
        ++position;
    Print();
}

void TCliProgress::EndLine()
{
    if (shown >= 0)
        err << "\n";
    err.flush();
    shown = -1;
}

void TCliProgress::Finish()
{
    EndLine();
    Arm(false);
    cancelButton = servoOffButton = false;
}

void TCliProgress::SetText(const QString &) {}

void TCliProgress::SetMax(int m)
{
    max = m < 0 ? 0 : m;
    position = std::min(position, max);
}

void TCliProgress::SetPosition(int p)
{
    position = std::clamp(p, 0, max);
    Print();
}

void TCliProgress::ShowButtons(bool cancel, bool servoOff)
{
    cancelButton = cancel;
    servoOffButton = servoOff;
    if (shown >= 0 || position > 0)
        Arm(cancel || servoOff);
}

int TCliProgress::Request() const
{
    if (TCliStopGuard::Active() && TCliStopGuard::Caught())
        return servoOffButton ? rqServoOff : rqCancel;
    if (!armed || g_interrupts.load() <= cleared)
        return rqNone;
    return servoOffButton ? rqServoOff : rqCancel;
}

void TCliProgress::ClearRequest()
{
    // The interrupt is taken: the next Ctrl-C asks again rather than kill.
    g_interrupts = 0;
    cleared = 0;
}

void TCliProgress::Hide()
{
    EndLine();
}

void TCliProgress::Show()
{
    Print();
}

void TCliProgress::Print()
{
    const int tenth = max > 0 ? position * 10 / max : 10;
    if (tenth == shown)
        return;
    shown = tenth;
    if (position == 0)
        err << "tuvanta-cli: " << title << " " << position << "/" << max;
    else
        err << " " << position << "/" << max;
    err.flush();
}

bool CliFiles::CanWrite(const QString &file, QString &problem)
{
    const QFileInfo info(file);
    if (info.isSymLink() && !info.exists()) {
        problem = QStringLiteral("a link to nothing");
        return false;
    }
    if (info.exists() && !info.isFile()) {
        problem = QStringLiteral("not a regular file");
        return false;
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) {
        problem = QStringLiteral("no folder %1").arg(info.absolutePath());
        return false;
    }
    // A probe in the target's folder: the file is written there through a
    // temporary file and a rename, so that folder must take a new file.
    QTemporaryFile probe(QDir(info.absolutePath()).filePath(QStringLiteral(".tuvanta-cli-XXXXXX")));
    if (!probe.open()) {
        problem = probe.errorString();
        return false;
    }
    if (info.exists() && !info.isWritable()) {
        problem = QStringLiteral("the file is read-only");
        return false;
    }
    return true;
}

bool CliFiles::CanRead(const QString &file, QString &problem)
{
    const QFileInfo info(file);
    if (!info.exists()) {
        problem = QStringLiteral("no such file");
        return false;
    }
    if (!info.isFile()) {
        problem = QStringLiteral("not a regular file");
        return false;
    }
    if (!info.isReadable()) {
        problem = QStringLiteral("not readable");
        return false;
    }
    return true;
}

bool CliFiles::ParameterFileReadable(QTextStream &err, const QString &file)
{
    TBuffer image;
    QString error;
    switch (TParameterFile::Load(file, image, &error)) {
    case TParameterFile::TLoad::OpenError:
        err << "tuvanta-cli: " << file << ": " << error << "\n";
        break;
    case TParameterFile::TLoad::Corrupt:
        err << "tuvanta-cli: " << file << ": not a valid parameter file (the amplifier file is broken)\n";
        break;
    case TParameterFile::TLoad::Ok:
        // An empty file, or one without its AMP-CODE line, names no model:
        // it is no parameter file rather than one of another amplifier.
        if (image.ampCode >= 0)
            return true;
        err << "tuvanta-cli: " << file << ": not a parameter file (no AMP-CODE line)\n";
        break;
    }
    err.flush();
    return false;
}

namespace {
QTranslator *g_english = nullptr;
}

bool CliLanguage::InstallEnglish()
{
    if (g_english)
        return true;
    for (const QString &name :
         TDMEnvironment::LanguageFileCandidates(QDir(ProgramDir()).filePath(QStringLiteral("Tuvanta")), false)) {
        auto *t = new QTranslator(QCoreApplication::instance());
        if (QFileInfo(name).isFile() && t->load(name)) {
            QCoreApplication::installTranslator(t);
            g_english = t;
            return true;
        }
        delete t;
    }
    return false;
}

CliLanguage::TJapaneseScope::TJapaneseScope(bool japanese)
{
    if (japanese && g_english)
        removed = QCoreApplication::removeTranslator(g_english);
}

CliLanguage::TJapaneseScope::~TJapaneseScope()
{
    if (removed)
        QCoreApplication::installTranslator(g_english);
}
