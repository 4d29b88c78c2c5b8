// The one writer of every file: whole or not at all, and never over
// something that is not a regular file.
#include "ZnLibs/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(SafeWrite, WritesWholeOrLeavesWhatWasThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("old.ap0"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/file"));

    struct TCase {
        const char *what;
        QString path;
        bool written;
    } cases[] = {
        {"a new file", dir.filePath(QStringLiteral("new.ap0")), true},
        {"an existing file is replaced", existing, true},
        {"a folder is refused", folder, false},
        {"a pipe is refused, not opened", fifo, false},
        {"a link to nowhere is refused", dangling, false},
        {"a folder that does not exist", missingFolder, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_EQ(SafeWrite::Save(c.path, "new bytes", &error), c.written);
        EXPECT_EQ(error.isEmpty(), c.written) << error.toStdString();
        if (c.written)
            EXPECT_EQ(Read(c.path), QByteArray("new bytes"));
    }
    // What was refused is still what it was.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // No temporary files are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("dangling"), QStringLiteral("new.ap0"), QStringLiteral("old.ap0"),
                           QStringLiteral("pipe")}));
}

} // namespace
