// The amplifier's and motor's model texts are read by one reader: every
// module that shows or stores them gets the same ten characters, control
// bytes as blanks, padding kept.
#include "SimFixture.h"

#include "comm/ModelText.h"
#include "monitor/DMAlarm.h"
#include "params/DMLoadSave.h"
#include "params/DMUserParameter.h"
#include "testrun/DMAdjust.h"
#include "testrun/DMJog.h"
#include "testrun/RunControl.h"
#include "trace/DMTrace.h"

#include <gtest/gtest.h>

namespace {

class ModelTexts : public TSimFixture
{
protected:
    // Writes both texts where the axis's model keeps them; false when the
    // model has no place for the amplifier's.
    bool Plant(int axis, const QByteArray &amp, const QByteArray &motor)
    {
        const TModelAddresses at = dmMain.ModelAddresses(env->AmpCode(axis));
        if (!at.amplifier)
            return false;
        // Ten characters: eight at the address, two at address + 8.
        Poke(axis, int(*at.amplifier), amp.left(8));
        Poke(axis, int(*at.amplifier) + 8, amp.mid(8, 2));
        if (at.motor) {
            Poke(axis, int(*at.motor) + 4, motor.left(8));
            Poke(axis, int(*at.motor) + 12, motor.mid(8, 2));
        }
        return true;
    }

    struct TRead {
        QString amp, motor;
        bool readsMotor = true;
    };
    // What each module reads for the axis, by module.
    std::vector<std::pair<const char *, TRead>> ReadEverywhere(int axis)
    {
        std::vector<std::pair<const char *, TRead>> out;
        {
            TDMTrace dm(*ctx);
            EXPECT_TRUE(dm.ReadModelNames(axis));
            out.push_back({"trace", {dm.trace.AmpType, dm.trace.MotType}});
        }
        {
            TDMUserParameter dm(intf, dmMain, *env, *tran);
            dm.OpenTables();
            EXPECT_TRUE(dm.ReadModelTexts(axis));
            out.push_back({"parameter window", {dm.AmpModelText(), dm.MotorModelText()}});
        }
        {
            TDMAlarm dm(*ctx);
            dm.OpenTables();
            EXPECT_TRUE(dm.ReadModelTexts(axis));
            out.push_back({"alarm", {dm.ampModel, dm.motorModel}});
        }
        {
            TDMLoadSave dm(intf, dmMain, *env, *tran);
            dm.OpenTables();
            TRead r{{}, {}, false};
            EXPECT_TRUE(dm.ReadAmpModelText(axis, r.amp));
            out.push_back({"transfer", r});
        }
        {
            TDMJog dm(*ctx);
            dm.OpenTables();
            TRead r{{}, {}, false};
            EXPECT_TRUE(dm.ReadModelName(axis, r.amp));
            out.push_back({"test run", r});
        }
        {
            TDMAdjust dm(*ctx);
            TRead r{{}, {}, false};
            EXPECT_TRUE(dm.ReadModelName(axis, r.amp));
            out.push_back({"adjustment", r});
        }
        return out;
    }
};

TEST_F(ModelTexts, EveryModuleReadsTheSameTenCharacters)
{
    struct TCase {
        const char *what;
        int axis;
        QByteArray amp, motor;
        QString ampText, motorText;
    } cases[] = {
        {"padded with blanks", 1, QByteArray("TVA-S10A  "), QByteArray("TM-400W   "), QStringLiteral("TVA-S10A  "),
         QStringLiteral("TM-400W   ")},
        {"padded with NUL and DEL", 3, QByteArray("TVA-S20A\0\x7F", 10), QByteArray("\x01TM-750W\0\0", 10),
         QStringLiteral("TVA-S20A  "), QStringLiteral(" TM-750W  ")},
        {"all ten used", 2, QByteArray("ABCDEFGHIJ"), QByteArray("0123456789"), QStringLiteral("ABCDEFGHIJ"),
         QStringLiteral("0123456789")},
        // Model C has no trace and no test run: its names are read all the same.
        {"a model without trace", 4, QByteArray("TVC-M05   "), QByteArray("MC-100    "), QStringLiteral("TVC-M05   "),
         QStringLiteral("MC-100    ")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Plant(c.axis, c.amp, c.motor));
        for (const auto &[module, read] : ReadEverywhere(c.axis)) {
            SCOPED_TRACE(module);
            EXPECT_EQ(read.amp, c.ampText);
            if (read.readsMotor)
                EXPECT_EQ(read.motor, c.motorText);
        }
    }
}

TEST_F(ModelTexts, AnUnknownModelHasNoNameToRead)
{
    QString name = QStringLiteral("kept");
    EXPECT_FALSE(TRunControl::ReadModelName(*ctx, 5, name));
    EXPECT_EQ(name, QStringLiteral("kept"));
    EXPECT_FALSE(dmMain.ModelAddresses(CodeUnknown).found);
    EXPECT_TRUE(dmMain.ModelAddresses(CodeC).found);
}

} // namespace
