// Every file of every fuzz target's corpus goes through the target's own
// checks: what a fuzzer once found stays found-and-fixed. A corpus lives in
// fuzz/corpus/<target>/ (or fuzz/corpus_<target>/).
#include "Targets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

TEST(FuzzCorpus, EveryInputPassesItsTarget)
{
    int replayed = 0;
    for (const TFuzzTarget &t : FuzzTargets) {
        const QString name = QString::fromLatin1(t.name);
        for (const QString &folder : {QStringLiteral(TUVANTA_SOURCE_DIR "/fuzz/corpus/") + name,
                                      QStringLiteral(TUVANTA_SOURCE_DIR "/fuzz/corpus_") + name}) {
            const QDir dir(folder);
            if (!dir.exists())
                continue;
            for (const QFileInfo &f : dir.entryInfoList(QDir::Files)) {
                QFile file(f.filePath());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
                const QByteArray bytes = file.readAll();
                // A target that finds a fault aborts the program: the last
                // name on the error output is the input that did it.
                std::fprintf(stderr, "%s\n", qPrintable(f.filePath()));
                EXPECT_EQ(t.run(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
                ++replayed;
            }
        }
    }
    EXPECT_GT(replayed, 0);
}
