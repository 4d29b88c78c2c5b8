#pragma once

#include "params/LineManifest.h"
#include "params/LineProgress.h"
#include "params/LineReport.h"

#include <QList>
#include <QString>

class TDMEnvironment;
class TDMInterface;
class TDMMain;
class TDMTran;
class TProgress;

// The whole line at once: a line set is a folder with one parameter file per
// axis and the manifest line.json. Backup reads every axis that answers with
// a known model into a new set; verify compares each axis of a set with its
// file; restore writes each file back into its axis after one confirmation
// and verifies the line afterwards. The window and the command line share
// it; per axis it works through the transfer and the verification.
//
// A set is written into a temporary sibling folder and renamed into place
// only when every axis was read completely: a failed or stopped backup
// leaves no set, and an existing set of that name stays as it was.
class TDMLineSet
{
public:
    // What became of one axis in the last series.
    enum class TState {
        NotChecked,
        Saved,        // backup: read into the set
        Silent,       // no answer (and none expected: not saved in the set)
        UnknownModel, // answers with a code the database does not know
        Same,         // verified without difference
        Differs,      // verified with differences
        Incomplete,   // no differences, but the file left parameters out
        Missing,      // saved in the set, silent on the line
        AnotherModel, // another amplifier code in that place now
        Altered,      // the file is not the one the manifest hashed
        NotInSet,     // answers on the line, the set has no file for it
        Written,      // restore: written, verification pending
        NotWritten,   // restore: not reached (stopped, or an earlier failure)
        Failed,       // the exchange with the axis failed
    };

    struct TDifference {
        QString address; // five hex digits
        QString name, fileName; // the amplifier's and the file's parameter
        QString amplifier, file; // values as shown
    };

    struct TAxisResult {
        int axis = 0;
        TState state = TState::NotChecked;
        int code = -1;
        QString model;   // the set's model name, or the line's
        QString file;    // the set's file name
        int differences = 0;
        int notCompared = 0;
        QList<TDifference> list;
        bool written = false; // restore: the file went into the amplifier
    };

    // How the last series ended as a whole.
    enum class TOutcome {
        Done,        // every axis did what was asked
        NotWhole,    // finished, but some axis did not (see the results)
        BadSet,      // no readable manifest in the folder
        CannotWrite, // the set cannot be written there
        CommFailure, // the line failed in the middle (cable, time-out)
        Stopped,     // "中止" after the axis in hand
        Declined,    // the restore was not confirmed
        Refused,     // the set does not fit the line: nothing was written
    };

    TDMLineSet(TDMInterface &loader, TDMMain &mainTables, TDMEnvironment &environment, TDMTran &tran);
    TDMLineSet(const TDMLineSet &) = delete;
    TDMLineSet &operator=(const TDMLineSet &) = delete;

    // One progress window for the whole series, with its "中止".
    void SetProgress(TProgress *view) { outer = view; }
    // The port and bit rate the manifest records; by default the settings'.
    void SetLine(const QString &port, int baud);

    // Identifies the axes (1 to 15 when the list is empty), reads each one
    // that answers with a known model and writes the set into folder.
    bool Backup(const QString &folder, const QList<int> &axes = {});
    // Compares each axis of the set with its file (files whose SHA-256
    // differs from the manifest are reported first and not compared).
    bool Verify(const QString &folder);
    // Writes every file of the set into its axis (general, system and motor
    // parameters) after one confirmation that names them all, then reads
    // every axis back and verifies it. True only when all verified without
    // difference.
    bool Restore(const QString &folder);

    // The report of a set, from its files alone (no line): the manifest
    // and each saved axis's parameter list at the display level. False
    // (BadSet, or NotWhole with the altered files in the results) when the
    // set cannot be read as it was saved.
    bool PrepareReport(const QString &folder, TLineReport &report);

    const QList<TAxisResult> &Results() const { return results; }
    TOutcome LastOutcome() const { return outcome; }
    // The reason of BadSet, CannotWrite and Refused, in one line.
    QString LastError() const { return error; }
    // The manifest of the last series (read, or written by a backup).
    const TLineManifest &Manifest() const { return manifest; }
    // The axis whose exchange failed (CommFailure), 0 otherwise.
    int FailedAxis() const { return failedAxis; }

    // Reads folder/line.json; false with the reason.
    static bool LoadManifest(const QString &folder, TLineManifest &manifest, QString *why = nullptr);
    // "saved", "same", "differs in 3", ... as the window shows it.
    static QString StateText(const TAxisResult &result);
    // A stable word per state for scripts: "saved", "differs", ...
    static QString StateKey(TState state);
    // The restore's one question, naming each axis and model.
    static QString ConfirmText(const QList<TAxisResult> &toWrite);

private:
    enum class TIdentify { Answered, Silent, LineDown };
    TIdentify Identify(int axis, int &code);
    // A new series on the set in folder: its manifest read (BadSet else).
    bool OpenSet(const QString &folder);
    bool CheckHashes(const QString &folder);
    // Verifies one axis against its file; false after a failed read.
    bool VerifyAxis(TAxisResult &r, const QString &path, bool otherVersion);
    bool CableConnected() const;
    bool StopAsked() const;
    void Fail(int axis) { failedAxis = axis; outcome = TOutcome::CommFailure; }
    TAxisResult &ResultOf(int axis);

    TDMInterface &intf;
    TDMMain &dmMain;
    TDMEnvironment &env;
    TDMTran &dmTran;
    TProgress *outer = nullptr;
    TLineProgress *lineProgress = nullptr; // the series under way
    QString port;
    int baud = 0;
    QList<TAxisResult> results;
    TLineManifest manifest;
    TOutcome outcome = TOutcome::Done;
    QString error;
    int failedAxis = 0;
};
