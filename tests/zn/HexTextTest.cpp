// Hexadecimal the program writes is upper case everywhere: the formatter,
// and the places that write an axis or a code with the digits A to F.
#include "ZnLibs/HexText.h"
#include "comm/ModelText.h"
#include "defdb/Buffer.h"
#include "defdb/ValueCodec.h"
#include "params/ParameterFile.h"
#include "comm/DMTran.h"
#include "testrun/RunControl.h"
#include "trace/TraceFile.h"

#include <gtest/gtest.h>

namespace {

TEST(HexText, UpperCaseDigitsZeroFilled)
{
    struct TCase {
        uint64_t value;
        int width;
        const char *text;
    } cases[] = {
        {0, 0, "0"},        {10, 0, "A"},          {15, 0, "F"},         {0xAB, 4, "00AB"},
        {0xAB, 1, "AB"},    {0xA101, 6, "00A101"}, {0xFFFFFFFF, 0, "FFFFFFFF"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexText::Of(c.value, c.width), QString::fromLatin1(c.text));
        EXPECT_EQ(HexText::Bytes(c.value, c.width), QByteArray(c.text));
    }
}

// Each place that writes an axis number or a code, with the values that
// have letters.
TEST(HexText, EveryWriterOfAnAxisOrACodeUsesUpperCase)
{
    TBuffer image;
    image.ampCode = 0xAB;
    image.words = {0xABCD};
    const QByteArray file = TParameterFile::Format(image, QStringLiteral("v"));

    struct TCase {
        const char *where;
        QString written, expected;
    } cases[] = {
        {"run-window title", TRunControl::Title(QStringLiteral("JOG"), 10, QStringLiteral("M")),
         QStringLiteral("JOG [#A : M]")},
        {"run-window title, axis F", TRunControl::Title(QStringLiteral("JOG"), 15, QStringLiteral("M")),
         QStringLiteral("JOG [#F : M]")},
        {"run fault", TRunControl::CommFaultText(11), QStringLiteral("通信異常です。（軸番号[#B]）")},
        {"transaction fault", TDMTran::FailureText(trCommError, 12), QStringLiteral("通信異常です。（軸番号[#C]）")},
        {"group and page", ValueCodec::PositionText(10, 0xAB), QStringLiteral("Group A - AB")},
        {"trace and analysis file field", TTraceFile::HexField(0xAB, 4), QStringLiteral("0x00AB")},
        {"version text", ModelText::VersionText({0xABCD, 1, 2, 3, 0xA12B, 'V'}),
         QStringLiteral("VA.12.B - ABCD - 0001 - 0002 - 0003")},
        {"parameter file code", QString::fromLatin1(file.left(file.indexOf('\r'))), QStringLiteral("AMP-CODE,0x0000AB")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(c.written, c.expected);
    }
    EXPECT_TRUE(file.contains("ABCD")) << file.constData();
}

} // namespace
