#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>

class TTranAmp;

// The command line of tuvanta-cli: parses the arguments, opens the line,
// performs one command through the protocol engine and prints the outcome.
// The transfers (save, load) go through the same data module as the
// transfer window. Exit status: 0 success, the engine's result code on
// failure (1 communication error, 2 NAK, 3 time-out), 64 usage error, 65
// parameter file cannot be read, 67 transfer refused or not confirmed, 69
// port cannot be opened, 73 file cannot be written, 75 identify found a test
// run left behind, 78 definition database cannot be opened. Needs a
// QCoreApplication.
class TCli
{
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitUsage = 64;
    static constexpr int ExitBadFile = 65;
    static constexpr int ExitRefused = 67;
    static constexpr int ExitNoPort = 69;
    static constexpr int ExitCannotWrite = 73;
    // identify: the axis was left in a test-run, tuning or measurement mode
    // or with its servo on from one.
    static constexpr int ExitLeftRun = 75;
    static constexpr int ExitNoDatabase = 78;
    static constexpr int DefaultBaud = 9600;
    static constexpr int DefaultPort = 1;

    TCli(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

    // args without the program name.
    int Run(const QStringList &args);

    static QString HelpText();
    // The definition database of a run: --db when given, else [Database]
    // Name of Tuvanta.ini beside the program, else Sample.ad0 there.
    static QString DatabasePath(const QString &db);
    // A value of Tuvanta's settings file (or of the defaults an installed
    // copy carries beside the program); empty when neither has it.
    static QString SettingsValue(const QString &section, const QString &key);
    // The operation commands that turn the servo on or start a run, which
    // `command` sends only with --yes.
    static bool MovesMotor(char letter, uint8_t code);
    // What the engine counted per axis (--stats), on the error output.
    static void PrintStats(QTextStream &err, const TTranAmp &amp);
    // "tuvanta-cli: cannot open DEVICE: ..." with the reason in plain words
    // (the group to join for a device the user may not open).
    static void SayOpenFailure(QTextStream &err, const TTranAmp &amp);

private:
    struct TOptions {
        QString device;
        int port = DefaultPort;
        bool portGiven = false;
        int baud = DefaultBaud;
        int length = 0;
        bool work = false;
        bool help = false;
        bool version = false;
        QString db;
        QString kinds;
        bool kindsGiven = false;
        bool yes = false;
        bool stats = false;
        QString lang; // "ja", "en" or empty (the settings' language)
        QStringList positional;
        // Options of the commands in CliCommands(), by name, and how each
        // was written ("-o", "--csv").
        QHash<QString, QString> extra;
        QHash<QString, QString> spelled;
    };

    int Usage(const QString &problem);
    bool ParseOptions(const QStringList &args, TOptions &o, QString &problem);
    int Fail(TTranAmp &amp, int result, int axis);
    int Identify(TTranAmp &amp, int axis);
    // identify with the definition database: the code, then the axis's
    // test-run state; -1 when the database cannot be opened (the caller
    // identifies without it).
    int IdentifyWithState(const TOptions &o, int axis);
    int Read(TTranAmp &amp, int axis, uint32_t address, int count);
    int Write(TTranAmp &amp, int axis, uint32_t address, int64_t value, int length, bool work);
    int Command(TTranAmp &amp, int axis, char letter, uint8_t code);
    // save and load: open the session (which refuses a model the database
    // does not know), then the transfer module.
    int Transfer(const TOptions &o, bool save, int axis, const QString &file, int kinds);
    bool OpenLine(TTranAmp &amp, const TOptions &o);
    // The language of the drawn outputs: --lang, else the settings'.
    static bool Japanese(const TOptions &o);
    QString DatabasePath(const TOptions &o) const { return DatabasePath(o.db); }
    int RunCommand(const struct TCliCommand &command, const TOptions &o);

    QTextStream &m_out;
    QTextStream &m_err;
};
