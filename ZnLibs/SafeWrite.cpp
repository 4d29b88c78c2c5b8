#include "ZnLibs/SafeWrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

QString SafeWrite::TargetProblem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists())
        return QCoreApplication::translate("SafeWrite", "リンク先がありません。");
    if (info.exists() && !info.isFile())
        return QCoreApplication::translate("SafeWrite", "通常のファイルではありません。");
    return QString();
}

bool SafeWrite::Save(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString problem = TargetProblem(path);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}
