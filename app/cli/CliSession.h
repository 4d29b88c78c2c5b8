#pragma once

#include "app/AppContext.h"
#include "app/DMEnvironment.h"
#include "app/cli/CliSupport.h"
#include "comm/DMTran.h"
#include "defdb/DMInterface.h"
#include "defdb/DMMain.h"

#include <QTemporaryDir>

#include <memory>

// The line for a failed exchange: the cable when it is not connected, else
// the time-out, NAK or communication error; with the axis.
QString CommFailureText(int result, bool cable, int axis);

// The modules of one tuvanta-cli run on an open line (see TCliRun::Open).
// Closing it releases nothing on the amplifier (the commands do what they
// must) but drops RTS and closes the port; with --stats the engine's counts
// go to the error output first.
class TCliSession
{
public:
    TCliSession(QTextStream &err, bool yes, bool stats);
    ~TCliSession();
    TCliSession(const TCliSession &) = delete;
    TCliSession &operator=(const TCliSession &) = delete;

    // The exit status for the last failed exchange (1, 2 or 3).
    int Failed() const;
    // Says why the last exchange failed, in a line of its own after any
    // progress line: the cable is not connected, a time-out, NAK or a
    // communication error, with the axis, and addendum after it when not
    // empty. Returns Failed().
    int CommFailure(const QString &addendum = QString());
    // Whether an exchange of this run failed (a module that goes on after
    // a failed read has still lost the axis).
    bool ExchangeFailed() const;
    // One line on the error output, after any progress line.
    void Say(const QString &line);

    int axis = 0;
    TRecordingAmp amp;
    std::unique_ptr<TDMInterface> intf;
    QTemporaryDir settingsDir;
    std::unique_ptr<TDMEnvironment> env;
    TCliMessenger messenger;
    std::unique_ptr<TDMMain> dmMain;
    std::unique_ptr<TDMTran> tran;
    std::unique_ptr<TAppContext> ctx;
    TCliProgress progress;

private:
    QTextStream &err;
    bool stats;
};
