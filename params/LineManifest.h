#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The manifest line.json of a line set: when and from which port and bit
// rate the set was made, and per axis examined its number, what became of
// it, and for a saved axis its amplifier code, model name, software version
// text, file name and the file's SHA-256.
//
//     {
//       "format": 1,
//       "created": "2026-12-13T14:30:00Z",
//       "port": "/dev/ttyUSB0",
//       "baud": 57600,
//       "axes": [
//         {"axis": 1, "state": "saved", "code": "00A101", "model": "TVA-S10A",
//          "version": "S1.02.3 - ...", "file": "axis-1.ap0", "sha256": "..."},
//         {"axis": 2, "state": "silent"},
//         {"axis": 5, "state": "unknown-model", "code": "00E999"}
//       ]
//     }
class TLineManifest
{
public:
    static constexpr int Format = 1;
    // Manifests beyond this are not line sets (a stray file of that name).
    static constexpr qint64 MaxBytes = 1024 * 1024;

    enum class TState { Saved, Silent, UnknownModel };

    struct TAxis {
        int axis = 0;
        TState state = TState::Silent;
        int code = -1;
        QString model;
        QString version;
        QString file;
        QString sha256; // lower-case hex
    };

    QDateTime created;
    QString port;
    int baud = 0;
    QList<TAxis> axes; // in axis order

    static QString FileName() { return QStringLiteral("line.json"); }
    // The parameter file of an axis in the set: "axis-3.ap0", "axis-F.ap0".
    static QString AxisFileName(int axis);
    static QString StateName(TState state);

    QByteArray ToJson() const;
    // False with the reason for anything that is not a manifest of this
    // format: axes outside 1 to F or given twice, a saved axis without its
    // file or hash, a file name with a folder in it.
    bool FromJson(const QByteArray &json, QString *error = nullptr);

    const TAxis *Find(int axis) const;
    QList<int> SavedAxes() const;

    // The SHA-256 of a file as lower-case hex; empty when it cannot be read.
    static QString Sha256Of(const QString &path);
};
