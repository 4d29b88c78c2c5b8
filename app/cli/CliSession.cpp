#include "app/cli/CliSession.h"
#include "ZnLibs/HexText.h"

#include "app/cli/Cli.h"
#include "app/cli/CliCommand.h"

#include <QFile>

#include <cstring>

TCliSession::TCliSession(QTextStream &err, bool yes, bool stats) : messenger(err, yes), progress(err), err(err), stats(stats)
{
    messenger.progress = &progress;
    for (int a = 0; a <= 15; ++a)
        for (TTranResult r : {trCommError, trNak, trTimeout})
            messenger.quiet.insert(TDMTran::FailureText(r, a));
}

TCliSession::~TCliSession()
{
    if (stats)
        TCli::PrintStats(err, amp);
    ctx.reset();
    tran.reset();
    amp.SetRts(false);
    amp.ClosePort();
}

int TCliSession::Failed() const
{
    return amp.lastFailure != trOk ? int(amp.lastFailure) : int(trCommError);
}

bool TCliSession::ExchangeFailed() const
{
    return amp.lastFailure != trOk || (axis > 0 && env && !env->AxisInUse(axis));
}

void TCliSession::Say(const QString &line)
{
    progress.BreakLine();
    err << "tuvanta-cli: " << line << "\n";
    err.flush();
}

QString CommFailureText(int result, bool cable, int axis)
{
    const QString where = QStringLiteral(" (axis #%1)").arg(HexText::Of(axis));
    if (!cable)
        return QStringLiteral("the communication cable is not connected") + where;
    switch (result) {
    case trNak: return QStringLiteral("NAK: the axis number is duplicated") + where;
    case trTimeout: return QStringLiteral("communication time-out") + where;
    default: return QStringLiteral("communication error") + where;
    }
}

int TCliSession::CommFailure(const QString &addendum)
{
    const bool cable = amp.PortOpen() && amp.CtsOn();
    QString line = CommFailureText(Failed(), cable, axis);
    if (!addendum.isEmpty())
        line += QStringLiteral("; ") + addendum;
    Say(line);
    return Failed();
}

int TCliRun::Usage(const QString &problem)
{
    err << "tuvanta-cli: " << problem << " (see --help)\n";
    err.flush();
    return TCli::ExitUsage;
}

bool TCliRun::CheckOutput(const QString &file)
{
    QString problem;
    if (CliFiles::CanWrite(file, problem))
        return true;
    err << "tuvanta-cli: cannot write " << file << ": " << problem << "\n";
    err.flush();
    return false;
}

bool TCliRun::CheckInput(const QString &file)
{
    QString problem;
    if (CliFiles::CanRead(file, problem))
        return true;
    err << "tuvanta-cli: " << file << ": " << problem << "\n";
    err.flush();
    return false;
}

bool TCliRun::ParseAxis(const QString &text, int &axis)
{
    bool ok = false;
    axis = text.toInt(&ok, 16);
    return ok && text.size() == 1 && axis >= 1 && axis <= 15;
}

std::unique_ptr<TCliSession> TCliRun::Open(int axis, int &status, bool requireKnownModel)
{
    std::unique_ptr<TCliSession> s = OpenLine(status);
    if (!s)
        return nullptr;
    s->axis = axis;
    int32_t code = 0;
    const TTranResult identified = s->amp.CmdH0(axis, code);
    if (identified != trOk) {
        s->CommFailure();
        status = int(identified);
        return nullptr;
    }
    if (requireKnownModel && !s->dmMain->IsKnownCode(code)) {
        err << "tuvanta-cli: the amplifier code "
            << HexText::Of(uint32_t(code), 6) << " of axis #" << HexText::Of(axis)
            << " is not in the definition database\n";
        err.flush();
        status = TCli::ExitRefused;
        return nullptr;
    }
    s->env->SetAmpCode(axis, code);
    status = TCli::ExitOk;
    return s;
}

std::unique_ptr<TCliSession> TCliRun::OpenLine(int &status)
{
    auto s = std::make_unique<TCliSession>(err, yes, stats);
    if (!OpenDefinitions(*s, status))
        return nullptr;
    if (!device.isEmpty())
        s->amp.SetDevicePath(device);
    s->amp.OpenPort(baud, uint8_t(port));
    if (!s->amp.PortOpen()) {
        TCli::SayOpenFailure(err, s->amp);
        status = TCli::ExitNoPort;
        return nullptr;
    }
    s->amp.SetRts(true);
    MakeModules(*s);
    TCliSession *raw = s.get();
    s->ctx = std::make_unique<TAppContext>(TAppContext{*s->env, *s->intf, *s->dmMain, *s->tran,
                                                       nullptr,
                                                       [raw] { return raw->amp.PortOpen() && raw->amp.CtsOn(); },
                                                       nullptr, nullptr});
    s->env->BaudRate = baud;
    s->env->CommPort = port;
    s->env->CommDevice = device;
    status = TCli::ExitOk;
    return s;
}

bool TCliRun::OpenDefinitions(TCliSession &s, int &status)
{
    s.intf = std::make_unique<TDMInterface>(TCli::DatabasePath(db), TStgManager::TAccess::Shared);
    if (s.intf->DatabaseBroken()) {
        err << "tuvanta-cli: definition database: " << s.intf->BrokenReason() << "\n";
        err.flush();
        status = TCli::ExitNoDatabase;
        return false;
    }
    return true;
}

void TCliRun::MakeModules(TCliSession &s)
{
    // The settings module installs Qt's Japanese texts when it finds no
    // language file beside its settings; the command line speaks English
    // (file errors among it), so it finds an empty one there.
    QFile empty(s.settingsDir.filePath(QStringLiteral("tuvanta-cli.ENU")));
    static const char QmMagic[] = {'\x3C', '\xB8', '\x64', '\x18', '\xCA', '\xEF', '\x9C', '\x95',
                                   '\xCD', '\x21', '\x1C', '\xBF', '\x60', '\xA1', '\xBD', '\xDD'};
    if (empty.open(QIODevice::WriteOnly))
        empty.write(QmMagic, sizeof QmMagic);
    empty.close();
    s.env = std::make_unique<TDMEnvironment>(s.settingsDir.filePath(QStringLiteral("tuvanta-cli.ini")));
    s.env->Japanese = japanese;
    s.dmMain = std::make_unique<TDMMain>(*s.intf);
    s.dmMain->LoadMainTables();
    s.tran = std::make_unique<TDMTran>(*s.env, &s.amp);
}

std::unique_ptr<TCliSession> TCliRun::OpenDatabase(int &status)
{
    auto s = std::make_unique<TCliSession>(err, yes, false);
    if (!OpenDefinitions(*s, status))
        return nullptr;
    MakeModules(*s);
    s->ctx = std::make_unique<TAppContext>(
        TAppContext{*s->env, *s->intf, *s->dmMain, *s->tran, nullptr, [] { return false; }, nullptr, nullptr});
    status = TCli::ExitOk;
    return s;
}
