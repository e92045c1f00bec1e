// The number fields: the integer reader's table, the initial texts and the angle fields' sign.
#include <gtest/gtest.h>

#include <string>

#include "window/number_fields.h"

namespace {

struct ReaderCase {
    const char* text;
    bool converted;
    std::uint16_t bits;
};

class IntegerReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(IntegerReader, ConvertsOrFails) {
    const ReaderCase& c = GetParam();
    const FieldNumber n = ReadFieldNumber(c.text);
    EXPECT_EQ(n.Converted, c.converted) << '"' << c.text << '"';
    if (c.converted) {
        EXPECT_EQ(n.Bits, c.bits) << '"' << c.text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerReader,
                         testing::Values(ReaderCase{"12", true, 12}, ReaderCase{" 12", true, 12},
                                         ReaderCase{"   7", true, 7}, ReaderCase{"12 ", false, 0},
                                         ReaderCase{"", false, 0}, ReaderCase{"  ", false, 0},
                                         ReaderCase{"-5", true, 0xFFFB}, ReaderCase{"+5", true, 5},
                                         ReaderCase{"$1F", true, 31}, ReaderCase{"$1f", true, 31},
                                         ReaderCase{"$", false, 0}, ReaderCase{"-$1F", false, 0},
                                         ReaderCase{"$1G", false, 0}, ReaderCase{"-", false, 0},
                                         ReaderCase{"1 2", false, 0}, ReaderCase{"1a", false, 0},
                                         ReaderCase{"5.", false, 0},
                                         ReaderCase{"70000", true, 70000 & 0xFFFF},
                                         ReaderCase{"-0", true, 0},
                                         ReaderCase{"$12345", true, 0x2345}));

TEST(FieldText, RightAlignedToTheWidthAndCut) {
    EXPECT_EQ(FieldText(5, 2, 4), " 5");
    EXPECT_EQ(FieldText(59, 3, 4), " 59");
    EXPECT_EQ(FieldText(2001, 4, 4), "2001");
    EXPECT_EQ(FieldText(123, 2, 4), "123"); // wider than the width: written in full
    EXPECT_EQ(FieldText(-12345, 2, 4), "-123");
    EXPECT_EQ(FieldText(7, 4, 5), "   7");
    EXPECT_EQ(FieldText(65535, 2, 2), "65");
}

TEST(AngleFields, NegativeZeroKeepsItsSignBothWays) {
    AngleFields a = SplitForFields(-0.5);
    EXPECT_EQ(a.Whole, 0);
    EXPECT_EQ(a.Minutes, 30);
    EXPECT_EQ(WholeFieldText(a, 3, 4), " -0");
    EXPECT_DOUBLE_EQ(JoinFields(a), -0.5);
    // Read back as shown: still negative.
    AngleFields back;
    ReadAngleFields(" -0", "30", back);
    EXPECT_DOUBLE_EQ(JoinFields(back), -0.5);
    // Typed as 0: positive.
    ReadAngleFields("0", "30", back);
    EXPECT_DOUBLE_EQ(JoinFields(back), 0.5);
    // A failed whole field keeps the part and its sign.
    AngleFields kept = SplitForFields(-0.25);
    ReadAngleFields("x", "15", kept);
    EXPECT_DOUBLE_EQ(JoinFields(kept), -0.25);
    // A negative minutes field is negative.
    ReadAngleFields("0", "-30", back);
    EXPECT_DOUBLE_EQ(JoinFields(back), -0.5);
}

TEST(AngleFields, AWholeMinuteStoredInSinglePrecisionStaysWhole) {
    // 59 deg 56 min through a float in radians comes back a hair short of 56 minutes.
    const double stored =
        double(float(59.9333333333 * 3.14159265358979 / 180.0)) * 180.0 / 3.14159265358979;
    ASSERT_LT(stored, 59.0 + 56.0 / 60.0);
    AngleFields a = SplitForFields(stored);
    EXPECT_EQ(a.Whole, 59);
    EXPECT_EQ(a.Minutes, 56);
    // Seconds are still dropped.
    EXPECT_EQ(SplitForFields(59.0 + 56.0 / 60.0 + 59.0 / 3600.0).Minutes, 56);
}

TEST(AngleFields, WholePartAndMinutesTruncateTowardZero) {
    AngleFields a = SplitForFields(-33.75);
    EXPECT_EQ(a.Whole, -33);
    EXPECT_EQ(a.Minutes, 45);
    EXPECT_FALSE(a.NegativeZero);
    EXPECT_EQ(WholeFieldText(a, 3, 4), "-33");
    EXPECT_DOUBLE_EQ(JoinFields(a), -33.75);
}

} // namespace
