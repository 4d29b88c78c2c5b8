#pragma once

#include "SimFixture.h"
#include "support/MessageRecorder.h"

#include "app/Progress.h"
#include "params/DMLineSet.h"
#include "params/DMLoadSave.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// A progress that records what the line module tells and lets a test act
// when the series reaches a point (a cable pull, "中止").
class TRecordingProgress final : public TProgress
{
public:
    void Start(const QString &, const QString &text, int) override
    {
        ++started;
        SetText(text);
    }
    void Step() override {}
    void Finish() override { ++finished; }
    void SetText(const QString &text) override
    {
        texts.append(text);
        if (onText)
            onText(text);
    }
    void SetMax(int) override {}
    void SetPosition(int p) override { position = p; }
    int Position() const override { return position; }
    void ShowButtons(bool cancel, bool) override { cancelShown = cancel; }
    int Request() const override { return request; }
    void ClearRequest() override { request = rqNone; }
    void Hide() override {}
    void Show() override {}

    std::function<void(const QString &)> onText;
    QStringList texts;
    int request = rqNone;
    int started = 0, finished = 0, position = 0;
    bool cancelShown = false;
};

// Five axes of three models (A, B, C, A, B) and the line module over them.
class TLineFixture : public TSimFixture
{
public:
    using TSimFixture::Control;
    using TSimFixture::dir;

    std::vector<TAxis> Axes() const override
    {
        return {{1, CodeA}, {2, CodeB}, {3, CodeC}, {4, CodeA}, {5, CodeB}};
    }

    QString SetPath() const { return dir.filePath(QStringLiteral("set")); }

    // A backup of the axes (1 to 6: axis 6 is silent).
    bool Backup(const QList<int> &axes = {1, 2, 3, 4, 5, 6}) { return dm->Backup(SetPath(), axes); }

    TDMLineSet::TAxisResult ResultOf(int axis) const
    {
        for (const TDMLineSet::TAxisResult &r : dm->Results())
            if (r.axis == axis)
                return r;
        return {};
    }
    TDMLineSet::TState StateOf(int axis) const { return ResultOf(axis).state; }

    // Changes the n-th two-byte general parameter (address order) of each
    // axis named; returns (axis, address) and keeps the old bytes.
    std::vector<std::pair<int, int>> ChangeParameters(const std::vector<std::pair<int, int>> &which)
    {
        std::vector<std::pair<int, int>> changed;
        for (const auto &[axis, n] : which) {
            const std::vector<int> rows = GeneralAddresses(env->AmpCode(axis) > 0 ? env->AmpCode(axis) : Axes()[size_t(axis - 1)].code);
            if (n >= int(rows.size())) {
                ADD_FAILURE() << "axis " << axis << " has no general parameter " << n;
                continue;
            }
            const int address = rows[size_t(n)];
            const QByteArray before = Peek(axis, address, 2);
            original.insert({axis, address}, before);
            QByteArray after = before;
            after[0] = char(after[0] ^ 0x01);
            Poke(axis, address, after);
            changed.emplace_back(axis, address);
        }
        return changed;
    }

    // One word of the axis's file changed after the backup, as an editor
    // would leave it (still a well-formed file).
    void EditFile(int axis)
    {
        const QString path = QDir(SetPath()).filePath(TLineManifest::AxisFileName(axis));
        QByteArray text = ReadAll(path);
        const int at = int(text.indexOf("PARAMETER,0,0x"));
        ASSERT_GE(at, 0);
        text[at + 14] = text[at + 14] == '1' ? '2' : '1';
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    static QByteArray ReadAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Temporary and old sets left beside the set.
    QStringList Leftovers() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(
            QRegularExpression(QStringLiteral("^\\.set")));
    }

    TMessageRecorder messages;
    TRecordingProgress progress;
    std::unique_ptr<TDMLineSet> dm;
    QHash<std::pair<int, int>, QByteArray> original;

protected:
    void SetUp() override
    {
        TSimFixture::SetUp();
        dm = std::make_unique<TDMLineSet>(intf, dmMain, *env, *tran);
        dm->SetProgress(&progress);
        dm->SetLine(QStringLiteral("sim"), 57600);
    }

    // The addresses of the model's two-byte ordinary parameters (type
    // levels 1 to 3), in address order.
    std::vector<int> GeneralAddresses(int code)
    {
        TDMLoadSave t(intf, dmMain, *env, *tran);
        t.OpenTables();
        t.cdsAmp.SetFilter(QStringLiteral("AMPLIFIER_ID=%1").arg(dmMain.ModelKey(code)));
        std::vector<int> list;
        for (int i = 0; i < t.cdsAmp.RecordCount(); ++i) {
            const int parameter = t.cdsAmp.ValueAt(i, t.cdsAmp.FieldIndex("PARAMETER_ID")).AsInteger();
            if (!t.cdsParameter.Locate("ID", TValue(parameter)))
                continue;
            if (!t.cdsType.Locate("ID", t.cdsParameter.Field("TYPE_ID")))
                continue;
            const int level = t.cdsType.Field("LEVEL").AsInteger();
            if (level >= 1 && level <= 3 && t.cdsAmp.ValueAt(i, t.cdsAmp.FieldIndex("LENGTH")).AsInteger() == 2)
                list.push_back(t.cdsAmp.ValueAt(i, t.cdsAmp.FieldIndex("ADDRESS")).AsInteger());
        }
        return list;
    }
};
