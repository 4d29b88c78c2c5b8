#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: the bytes go into a
// temporary file beside the target, which is renamed over it only when all
// of them are written, so a failure leaves an existing file as it was. A
// target that exists but is not a regular file (a folder, a device, a pipe,
// a link that leads nowhere) is refused and left alone.
namespace SafeWrite {

// False with the reason in *error.
bool Save(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Empty when the path may be written; otherwise why not.
QString TargetProblem(const QString &path);

} // namespace SafeWrite
