// The whole line at once against the simulator: five axes of three models,
// backed up into a set, changed, verified, restored; axes that fall silent
// or change model, files edited after the backup, cable pulls and "中止" in
// the middle of a series.
#include "LineFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using TState = TDMLineSet::TState;

class LineSet : public TLineFixture
{
};

TEST_F(LineSet, BackupWritesOneFilePerAxisAndTheManifest)
{
    // Axis 6 was asked for and is silent: the set stands, but not whole.
    EXPECT_FALSE(Backup()) << dm->LastError().toStdString();
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::NotWhole);
    TLineManifest m;
    ASSERT_TRUE(TDMLineSet::LoadManifest(SetPath(), m));
    EXPECT_EQ(m.baud, 57600);
    EXPECT_FALSE(m.port.isEmpty());
    EXPECT_TRUE(m.created.isValid());
    ASSERT_EQ(m.axes.size(), 6);
    const int codes[] = {CodeA, CodeB, CodeC, CodeA, CodeB};
    for (int axis = 1; axis <= 5; ++axis) {
        SCOPED_TRACE(axis);
        const TLineManifest::TAxis &a = *m.Find(axis);
        EXPECT_EQ(a.state, TLineManifest::TState::Saved);
        EXPECT_EQ(a.code, codes[axis - 1]);
        EXPECT_EQ(a.file, TLineManifest::AxisFileName(axis));
        const QString path = QDir(SetPath()).filePath(a.file);
        EXPECT_EQ(a.sha256, TLineManifest::Sha256Of(path));
        TBuffer image;
        ASSERT_TRUE(dmMain.ReadParameterFile(image, path));
        EXPECT_EQ(image.ampCode, a.code);
        EXPECT_EQ(image.modelText.trimmed(), a.model);
        EXPECT_EQ(image.firmwareText, a.version);
    }
    // Axis 6 was asked for and is silent: listed, never saved.
    EXPECT_EQ(m.Find(6)->state, TLineManifest::TState::Silent);
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::NotWhole);
    EXPECT_EQ(StateOf(6), TState::Silent);
    // Nothing but the set is left beside it.
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(LineSet, ChangedParametersAreFoundOnTheirAxesAndRestored)
{
    ASSERT_TRUE(Backup(QList<int>{1, 2, 3, 4, 5}));
    const auto changes = ChangeParameters({{1, 0}, {1, 3}, {3, 1}});
    ASSERT_EQ(changes.size(), 3u);

    EXPECT_FALSE(dm->Verify(SetPath()));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::NotWhole);
    const struct {
        int axis;
        TState state;
        int differences;
    } expected[] = {{1, TState::Differs, 2}, {2, TState::Same, 0}, {3, TState::Differs, 1},
                    {4, TState::Same, 0},    {5, TState::Same, 0}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.axis);
        const TDMLineSet::TAxisResult r = ResultOf(e.axis);
        EXPECT_EQ(r.state, e.state);
        EXPECT_EQ(r.differences, e.differences);
        EXPECT_EQ(r.list.size(), e.differences);
    }
    // The differences are exactly the places changed.
    for (const auto &[axis, address] : changes) {
        const TDMLineSet::TAxisResult r = ResultOf(axis);
        const QString hex = QString::number(address, 16).toUpper().rightJustified(5, u'0');
        EXPECT_TRUE(std::any_of(r.list.begin(), r.list.end(), [&](const auto &d) { return d.address == hex; }))
            << axis << " " << hex.toStdString();
    }
    EXPECT_EQ(TDMLineSet::StateText(ResultOf(1)), QStringLiteral("相違 2 件"));

    messages.Script({TMsgAnswer::Ok});
    ASSERT_TRUE(dm->Restore(SetPath())) << dm->LastError().toStdString();
    // One confirmation naming every axis and model.
    ASSERT_EQ(messages.Count(TMsgKind::Question), 1);
    const QString question = messages.entries.first().text;
    for (const QString &part : {QStringLiteral("#1"), QStringLiteral("#5"), QStringLiteral("TVA-S10A"),
                                QStringLiteral("axis-3.ap0")})
        EXPECT_TRUE(question.contains(part)) << part.toStdString();
    for (int axis = 1; axis <= 5; ++axis) {
        EXPECT_EQ(StateOf(axis), TState::Same) << axis;
        EXPECT_TRUE(ResultOf(axis).written);
    }
    for (const auto &[axis, address] : changes)
        EXPECT_EQ(Peek(axis, address, 2), original.value({axis, address})) << axis;

    EXPECT_TRUE(dm->Verify(SetPath()));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::Done);
}

TEST_F(LineSet, ProblemsOfTheLineAndTheSetAreNamedPerAxis)
{
    // Each row: what happens between backup and verify, then the axis
    // concerned and what the verification must say of it.
    struct TCase {
        const char *name;
        std::function<void(TLineFixture &)> change;
        int axis;
        TState state;
    };
    const TCase cases[] = {
        {"switched off", [](TLineFixture &f) { f.Control("fault 2 silent"); }, 2, TState::Missing},
        {"replaced by another model", [](TLineFixture &f) { f.Control("axis 4 C201"); }, 4, TState::AnotherModel},
        {"replaced by the same model's sibling", [](TLineFixture &f) { f.Control("axis 1 A102"); }, 1,
         TState::AnotherModel},
        {"file edited", [](TLineFixture &f) { f.EditFile(3); }, 3, TState::Altered},
        {"file removed", [](TLineFixture &f) { QFile::remove(QDir(f.SetPath()).filePath("axis-5.ap0")); }, 5,
         TState::Altered},
        {"new axis on the line", [](TLineFixture &f) { f.Control("axis 6 A101"); }, 6, TState::NotInSet},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        Control("fault * none");
        for (int axis = 1; axis <= 5; ++axis)
            Control("axis " + std::to_string(axis) + " " + QString::number(Axes()[size_t(axis - 1)].code, 16).toStdString());
        // The new axis 6 comes last: no row after it removes it again.
        ASSERT_TRUE(Backup(QList<int>{1, 2, 3, 4, 5, 6}) || dm->LastOutcome() == TDMLineSet::TOutcome::NotWhole);
        c.change(*this);
        EXPECT_FALSE(dm->Verify(SetPath()));
        EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::NotWhole);
        EXPECT_EQ(StateOf(c.axis), c.state);
        // The others still compare.
        for (int axis = 1; axis <= 5; ++axis)
            if (axis != c.axis) {
                EXPECT_EQ(StateOf(axis), TState::Same) << axis;
            }
    }
}

TEST_F(LineSet, AnEditedFileIsReportedBeforeAnythingIsCompared)
{
    ASSERT_TRUE(Backup(QList<int>{1, 2, 3}));
    EditFile(2);
    Control("log 2 clear");
    EXPECT_FALSE(dm->Verify(SetPath()));
    EXPECT_EQ(StateOf(2), TState::Altered);
    EXPECT_EQ(Control("log 2").find(" M"), std::string::npos) << "axis 2 was not read";
    // Nor does a restore write anything of such a set.
    messages.Script({TMsgAnswer::Ok});
    EXPECT_FALSE(dm->Restore(SetPath()));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::Refused);
    EXPECT_EQ(messages.Count(TMsgKind::Question), 0);
    for (int axis = 1; axis <= 3; ++axis)
        EXPECT_FALSE(ResultOf(axis).written);
}

TEST_F(LineSet, RestoreOntoALineThatDoesNotFitWritesNothing)
{
    ASSERT_TRUE(Backup(QList<int>{1, 2, 3}));
    const auto changes = ChangeParameters({{1, 0}});
    Control("fault 3 silent");
    messages.Script({TMsgAnswer::Ok});
    EXPECT_FALSE(dm->Restore(SetPath()));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::Refused);
    EXPECT_EQ(StateOf(3), TState::Missing);
    EXPECT_EQ(messages.Count(TMsgKind::Question), 0);
    EXPECT_NE(Peek(1, changes[0].second, 2), original.value(changes[0])) << "axis 1 was written";
}

TEST_F(LineSet, ADeclinedRestoreWritesNothing)
{
    ASSERT_TRUE(Backup(QList<int>{1, 2}));
    const auto changes = ChangeParameters({{2, 0}});
    messages.Script({TMsgAnswer::Cancel});
    EXPECT_FALSE(dm->Restore(SetPath()));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::Declined);
    EXPECT_NE(Peek(2, changes[0].second, 2), original.value(changes[0]));
}

TEST_F(LineSet, ACablePullInTheMiddleOfABackupLeavesTheOlderSet)
{
    ASSERT_TRUE(Backup(QList<int>{1, 2, 3, 4, 5}));
    const QByteArray manifestBefore = ReadAll(QDir(SetPath()).filePath("line.json"));
    ChangeParameters({{1, 0}});
    // The cable goes while axis 3 is being read.
    progress.onText = [this](const QString &text) {
        if (text.startsWith(QStringLiteral("#3 ")) && text.contains(QStringLiteral("読み出し中")))
            Control("pull");
    };
    EXPECT_FALSE(Backup(QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::CommFailure);
    EXPECT_EQ(dm->FailedAxis(), 3);
    EXPECT_EQ(StateOf(1), TState::Saved);
    EXPECT_EQ(StateOf(3), TState::Failed);
    // The old set is as it was, and nothing else was left beside it.
    EXPECT_EQ(ReadAll(QDir(SetPath()).filePath("line.json")), manifestBefore);
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    EXPECT_EQ(progress.finished, progress.started) << "the progress window closes";
}

TEST_F(LineSet, ACablePullInTheMiddleOfABackupLeavesNoNewSet)
{
    progress.onText = [this](const QString &text) {
        if (text.startsWith(QStringLiteral("#2 ")) && text.contains(QStringLiteral("読み出し中")))
            Control("pull");
    };
    EXPECT_FALSE(Backup(QList<int>{1, 2, 3}));
    EXPECT_FALSE(QFileInfo::exists(SetPath()));
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(LineSet, ACablePullInTheMiddleOfARestoreListsWhatWasWritten)
{
    ASSERT_TRUE(Backup(QList<int>{1, 2, 3, 4, 5}));
    progress.onText = [this](const QString &text) {
        if (text.startsWith(QStringLiteral("#3 ")) && text.contains(QStringLiteral("書き込み中")))
            Control("pull");
    };
    messages.Script({TMsgAnswer::Ok});
    EXPECT_FALSE(dm->Restore(SetPath()));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::CommFailure);
    const struct {
        int axis;
        TState state;
        bool written;
    } expected[] = {{1, TState::Written, true},
                    {2, TState::Written, true},
                    {3, TState::Failed, false},
                    {4, TState::NotWritten, false},
                    {5, TState::NotWritten, false}};
    for (const auto &e : expected) {
        EXPECT_EQ(StateOf(e.axis), e.state) << e.axis;
        EXPECT_EQ(ResultOf(e.axis).written, e.written) << e.axis;
    }
}

TEST_F(LineSet, StopEndsAfterTheAxisInHand)
{
    ASSERT_TRUE(Backup(QList<int>{1, 2, 3, 4, 5}));
    // "中止" pressed while axis 2 is written.
    progress.onText = [this](const QString &text) {
        if (text.startsWith(QStringLiteral("#2 ")))
            progress.request = TProgress::rqCancel;
    };
    messages.Script({TMsgAnswer::Ok});
    EXPECT_FALSE(dm->Restore(SetPath()));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::Stopped);
    EXPECT_EQ(StateOf(1), TState::Written);
    EXPECT_EQ(StateOf(2), TState::Written);
    EXPECT_EQ(StateOf(3), TState::NotWritten);

    // A stopped backup leaves no set: the old one stays.
    const QByteArray before = ReadAll(QDir(SetPath()).filePath("line.json"));
    progress.request = TProgress::rqNone;
    EXPECT_FALSE(Backup(QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::Stopped);
    EXPECT_EQ(ReadAll(QDir(SetPath()).filePath("line.json")), before);
}

TEST_F(LineSet, ABackupReplacesOnlyALineSetOrAnEmptyFolder)
{
    struct TCase {
        const char *name;
        std::function<void(const QString &)> make;
        bool written;
    };
    const TCase cases[] = {
        {"empty folder", [](const QString &p) { QDir().mkpath(p); }, true},
        {"folder with other files",
         [](const QString &p) {
             QDir().mkpath(p);
             QFile f(QDir(p).filePath("notes.txt"));
             f.open(QIODevice::WriteOnly);
         },
         false},
        {"a file", [](const QString &p) { QFile f(p); f.open(QIODevice::WriteOnly); }, false},
        {"a link to a folder",
         [this](const QString &p) {
             QDir().mkpath(dir.filePath("elsewhere"));
             QFile::link(dir.filePath("elsewhere"), p);
         },
         false},
    };
    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("set%1").arg(++n));
        c.make(path);
        const bool ok = dm->Backup(path, {1});
        EXPECT_EQ(ok, c.written) << dm->LastError().toStdString();
        EXPECT_EQ(QFileInfo(QDir(path).filePath("line.json")).isFile(), c.written);
        if (!c.written) {
            EXPECT_EQ(dm->LastOutcome(), TDMLineSet::TOutcome::CannotWrite);
        }
    }
}

} // namespace

namespace {

// A manifest is read back as written, and one that is not of this format,
// or that points outside its folder, is refused rather than half taken.
TEST(LineManifestText, ReadsWhatItWritesAndRefusesTheRest)
{
    TLineManifest m;
    m.created = QDateTime(QDate(2026, 12, 13), QTime(14, 30), QTimeZone::utc());
    m.port = QStringLiteral("/dev/ttyUSB0");
    m.baud = 57600;
    TLineManifest::TAxis saved;
    saved.axis = 3;
    saved.state = TLineManifest::TState::Saved;
    saved.code = 0xA101;
    saved.model = QStringLiteral("TVA-S10A");
    saved.version = QStringLiteral("S1.02.3 - 0001");
    saved.file = TLineManifest::AxisFileName(3);
    saved.sha256 = QString(64, u'a');
    TLineManifest::TAxis silent;
    silent.axis = 15;
    m.axes = {saved, silent};
    TLineManifest back;
    ASSERT_TRUE(back.FromJson(m.ToJson()));
    EXPECT_EQ(back.created, m.created);
    EXPECT_EQ(back.port, m.port);
    EXPECT_EQ(back.baud, 57600);
    ASSERT_EQ(back.axes.size(), 2);
    EXPECT_EQ(back.Find(3)->file, QStringLiteral("axis-3.ap0"));
    EXPECT_EQ(back.Find(3)->code, 0xA101);
    EXPECT_EQ(back.Find(15)->state, TLineManifest::TState::Silent);
    EXPECT_EQ(back.SavedAxes(), QList<int>({3}));
    EXPECT_EQ(TLineManifest::AxisFileName(15), QStringLiteral("axis-F.ap0"));

    const QByteArray sha = QByteArray(64, 'a');
    auto one = [&](const QByteArray &axis) {
        return "{\"format\":1,\"axes\":[" + axis + "]}";
    };
    const struct {
        const char *name;
        QByteArray json;
    } bad[] = {
        {"not JSON", "{"},
        {"another format", "{\"format\":2,\"axes\":[]}"},
        {"no axes", "{\"format\":1}"},
        {"axis 0", one("{\"axis\":0,\"state\":\"silent\"}")},
        {"axis 16", one("{\"axis\":16,\"state\":\"silent\"}")},
        {"an axis twice", one("{\"axis\":1,\"state\":\"silent\"},{\"axis\":1,\"state\":\"silent\"}")},
        {"unknown state", one("{\"axis\":1,\"state\":\"fine\"}")},
        {"saved without a code", one("{\"axis\":1,\"state\":\"saved\",\"file\":\"a.ap0\",\"sha256\":\"" + sha + "\"}")},
        {"a file in another folder",
         one("{\"axis\":1,\"state\":\"saved\",\"code\":\"A101\",\"file\":\"../a.ap0\",\"sha256\":\"" + sha + "\"}")},
        {"an absolute file",
         one("{\"axis\":1,\"state\":\"saved\",\"code\":\"A101\",\"file\":\"/etc/x.ap0\",\"sha256\":\"" + sha + "\"}")},
        {"a short hash", one("{\"axis\":1,\"state\":\"saved\",\"code\":\"A101\",\"file\":\"a.ap0\",\"sha256\":\"ab\"}")},
        {"too large", "{\"format\":1,\"axes\":[]," + QByteArray(TLineManifest::MaxBytes, ' ') + "}"},
    };
    for (const auto &b : bad) {
        TLineManifest r;
        QString why;
        EXPECT_FALSE(r.FromJson(b.json, &why)) << b.name;
        EXPECT_FALSE(why.isEmpty()) << b.name;
    }
}

} // namespace
