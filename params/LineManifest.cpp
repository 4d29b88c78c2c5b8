#include "params/LineManifest.h"
#include "ZnLibs/HexText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {

const char *const StateNames[] = {"saved", "silent", "unknown-model"};

QString CodeText(int code)
{
    return HexText::Of(uint32_t(code) & 0xFFFFFF, 6);
}

} // namespace

QString TLineManifest::AxisFileName(int axis)
{
    return QStringLiteral("axis-%1.ap0").arg(HexText::Of(axis));
}

QString TLineManifest::StateName(TState state)
{
    return QString::fromLatin1(StateNames[int(state)]);
}

QByteArray TLineManifest::ToJson() const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), Format);
    root.insert(QStringLiteral("created"), created.toUTC().toString(Qt::ISODate));
    root.insert(QStringLiteral("port"), port);
    root.insert(QStringLiteral("baud"), baud);
    QJsonArray list;
    for (const TAxis &a : axes) {
        QJsonObject o;
        o.insert(QStringLiteral("axis"), a.axis);
        o.insert(QStringLiteral("state"), StateName(a.state));
        if (a.state != TState::Silent)
            o.insert(QStringLiteral("code"), CodeText(a.code));
        if (a.state == TState::Saved) {
            o.insert(QStringLiteral("model"), a.model);
            o.insert(QStringLiteral("version"), a.version);
            o.insert(QStringLiteral("file"), a.file);
            o.insert(QStringLiteral("sha256"), a.sha256);
        }
        list.append(o);
    }
    root.insert(QStringLiteral("axes"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TLineManifest::FromJson(const QByteArray &json, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    *this = TLineManifest();
    if (json.size() > MaxBytes)
        return fail(QStringLiteral("too large for a manifest"));
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (!doc.isObject())
        return fail(parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not an object"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toInt(-1) != Format)
        return fail(QStringLiteral("format is not %1").arg(Format));
    created = QDateTime::fromString(root.value(QStringLiteral("created")).toString(), Qt::ISODate);
    port = root.value(QStringLiteral("port")).toString();
    baud = root.value(QStringLiteral("baud")).toInt();
    if (!root.value(QStringLiteral("axes")).isArray())
        return fail(QStringLiteral("no list of axes"));
    static const QRegularExpression hexCode(QStringLiteral("^[0-9A-Fa-f]{1,6}$"));
    static const QRegularExpression sha(QStringLiteral("^[0-9a-f]{64}$"));
    std::set<int> seen;
    for (const QJsonValue &v : root.value(QStringLiteral("axes")).toArray()) {
        const QJsonObject o = v.toObject();
        TAxis a;
        a.axis = o.value(QStringLiteral("axis")).toInt(0);
        if (a.axis < 1 || a.axis > 15 || !seen.insert(a.axis).second)
            return fail(QStringLiteral("an axis outside 1 to F or given twice"));
        const QString state = o.value(QStringLiteral("state")).toString();
        const auto *name = std::find_if(std::begin(StateNames), std::end(StateNames),
                                        [&](const char *n) { return state == QLatin1String(n); });
        if (name == std::end(StateNames))
            return fail(QStringLiteral("axis %1: unknown state \"%2\"").arg(a.axis).arg(state));
        a.state = TState(name - std::begin(StateNames));
        if (a.state != TState::Silent) {
            const QString code = o.value(QStringLiteral("code")).toString();
            if (!hexCode.match(code).hasMatch())
                return fail(QStringLiteral("axis %1: no amplifier code").arg(a.axis));
            a.code = code.toInt(nullptr, 16);
        }
        if (a.state == TState::Saved) {
            a.model = o.value(QStringLiteral("model")).toString();
            a.version = o.value(QStringLiteral("version")).toString();
            a.file = o.value(QStringLiteral("file")).toString();
            a.sha256 = o.value(QStringLiteral("sha256")).toString();
            // The file lies in the set's folder itself: a name that leads
            // elsewhere would let a manifest point a restore at any file.
            if (a.file.isEmpty() || a.file.contains(u'/') || a.file.contains(u'\\') || a.file == QLatin1String(".")
                || a.file == QLatin1String(".."))
                return fail(QStringLiteral("axis %1: bad file name").arg(a.axis));
            if (!sha.match(a.sha256).hasMatch())
                return fail(QStringLiteral("axis %1: no SHA-256").arg(a.axis));
        }
        axes.append(a);
    }
    std::sort(axes.begin(), axes.end(), [](const TAxis &x, const TAxis &y) { return x.axis < y.axis; });
    return true;
}

const TLineManifest::TAxis *TLineManifest::Find(int axis) const
{
    for (const TAxis &a : axes)
        if (a.axis == axis)
            return &a;
    return nullptr;
}

QList<int> TLineManifest::SavedAxes() const
{
    QList<int> list;
    for (const TAxis &a : axes)
        if (a.state == TState::Saved)
            list.append(a.axis);
    return list;
}

QString TLineManifest::Sha256Of(const QString &path)
{
    // A FIFO or a device would block the read or never end.
    if (!QFileInfo(path).isFile())
        return QString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}
