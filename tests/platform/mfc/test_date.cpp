// OLE automation dates: known serial numbers, parts, formatting, the clock
// hook and the archive form.
#include <gtest/gtest.h>

#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "COleDateTime.h"

namespace {

// Checks COleDateTime in both directions, from calendar parts to the serial number in m_dt and
// from a serial back to its parts, with the kKnown table as reference. Further tests cover refused
// input, text output, ordering and the stored bytes. A status travels with the number, and the
// tests expect it to decide what getters, Format and comparisons give. The tests build their own
// dates; the clock hook is the one shared state, so the test that sets it also clears it.
struct KnownDate {
    int y, mo, d, h, mi, s;
    double serial;
    int day_of_week;  // 1 = Sunday
};

// Serial numbers counted by hand from 1899-12-30 (day 0).
const std::vector<KnownDate> kKnown = {
    {1899, 12, 30, 0, 0, 0, 0.0, 7},
    {1900, 1, 1, 0, 0, 0, 2.0, 2},
    {2017, 3, 24, 0, 0, 0, 42818.0, 6},
    {2017, 3, 24, 12, 0, 0, 42818.5, 6},
    {2017, 3, 24, 18, 0, 0, 42818.75, 6},
    {2000, 2, 29, 6, 0, 0, 36585.25, 3},
    {1899, 12, 29, 6, 0, 0, -1.25, 6},  // before day 0 the fraction still counts forward
    {1899, 12, 29, 18, 0, 0, -1.75, 6},
    {100, 1, 1, 0, 0, 0, -657434.0, 6},
    {9999, 12, 31, 0, 0, 0, 2958465.0, 6},
};

TEST(COleDateTimeValue, KnownDatesBothWays) {
    for (const KnownDate& k : kKnown) {
        SCOPED_TRACE(testing::Message() << k.y << "-" << k.mo << "-" << k.d << " " << k.h);
        COleDateTime t(k.y, k.mo, k.d, k.h, k.mi, k.s);
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(t.m_dt, k.serial);

        // Goes back from the table's serial, not from t, so an error made the same way in both
        // directions cannot cancel out.
        COleDateTime back(k.serial);
        EXPECT_EQ(back.GetYear(), k.y);
        EXPECT_EQ(back.GetMonth(), k.mo);
        EXPECT_EQ(back.GetDay(), k.d);
        EXPECT_EQ(back.GetHour(), k.h);
        EXPECT_EQ(back.GetMinute(), k.mi);
        EXPECT_EQ(back.GetSecond(), k.s);
        EXPECT_EQ(back.GetDayOfWeek(), k.day_of_week);
    }
}

TEST(COleDateTimeValue, SecondsSurviveTheFraction) {
    // The last second of a day is the fraction 86399/86400, about 0.99998843. A double seldom
    // holds such a fraction exactly, so cutting instead of rounding could give 58 seconds.
    COleDateTime t(2023, 12, 31, 23, 59, 59);
    EXPECT_EQ(t.GetHour(), 23);
    EXPECT_EQ(t.GetMinute(), 59);
    EXPECT_EQ(t.GetSecond(), 59);
    EXPECT_EQ(t.GetDay(), 31);
    EXPECT_EQ(t.GetDayOfYear(), 365);
    EXPECT_EQ(COleDateTime(2024, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
}

TEST(COleDateTimeValue, InvalidPartsGiveAnInvalidDate) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Each row breaks one part. 1900 is no leap year, being divisible by 100 but not by 400, while
    // 2000-02-29 in kKnown is valid.
    const std::vector<Case> bad = {
        {2017, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2017, 13, 1, 0, 0, 0}, {2017, 0, 1, 0, 0, 0},
        {2017, 4, 31, 0, 0, 0}, {2017, 1, 1, 24, 0, 0}, {2017, 1, 1, 0, 60, 0}, {2017, 1, 1, 0, 0, 60},
        {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(t.GetYear(), -1);
        EXPECT_EQ(t.Format("%Y"), "Invalid DateTime");
    }
    COleDateTime t;
    // SetDateTime returns 0 for a valid date and 1 for an invalid one.
    EXPECT_EQ(t.SetDateTime(2016, 2, 29, 0, 0, 0), 0);
    EXPECT_EQ(t.SetDateTime(2017, 2, 29, 0, 0, 0), 1);

    // Serial numbers outside the years 100 to 9999 are no date.
    EXPECT_EQ(COleDateTime(2958466.0).GetYear(), -1);
    // One day before 100-01-01, which is -657434; 2958466 above is one day after 9999-12-31.
    EXPECT_EQ(COleDateTime(-657435.0).GetYear(), -1);
    COleDateTime null_date;
    // Null is a status apart from invalid: it formats as empty text, not as "Invalid DateTime".
    null_date.SetStatus(COleDateTime::null);
    EXPECT_EQ(null_date.Format("%Y"), "");
}

TEST(COleDateTimeValue, FormatCodes) {
    COleDateTime t(2017, 3, 4, 13, 5, 9);
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2017-03-04 13:05:09");
    EXPECT_EQ(t.Format("%y/%m/%d"), "17/03/04");
    EXPECT_EQ(t.Format("%A %b"), "Saturday Mar");
    EXPECT_EQ(t.Format("日期 %Y年"), "日期 2017年");
    EXPECT_EQ(t.Format(""), "");
    EXPECT_EQ(COleDateTime(1899, 12, 29, 6, 0, 0).Format("%Y-%m-%d %H"), "1899-12-29 06");
}

TEST(COleDateTimeValue, ComparisonFollowsTime) {
    const COleDateTime a(1899, 12, 29, 6, 0, 0);   // -1.25
    const COleDateTime b(1899, 12, 29, 18, 0, 0);  // -1.75, yet later
    const COleDateTime c(2017, 3, 24, 0, 0, 0);
    // Comparing the raw numbers would reverse this, since -1.75 is less than -1.25.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_TRUE(c > a);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(a == COleDateTime(-1.25));
    EXPECT_TRUE(a != b);
    COleDateTime bad(2017, 2, 30, 0, 0, 0);
    // The archive test expects a zero number for such a date, the same as day 0, so equality has
    // to look at the status too.
    EXPECT_TRUE(bad != COleDateTime(0.0));
}

TEST(COleDateTimeClock, FixedClockForTests) {
    const COleDateTime fixed(2017, 3, 24, 9, 30, 0);
    COleDateTime::set_clock_for_tests([fixed] { return fixed; });
    EXPECT_EQ(COleDateTime::GetCurrentTime(), fixed);
    // The hook is static and outlives this test; clearing it gives later tests the real clock
    // again.
    COleDateTime::set_clock_for_tests(nullptr);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_GE(now.GetYear(), 2024);
}

TEST(COleDateTimeArchive, Int32StatusThenDouble) {
    const COleDateTime t(2017, 3, 24, 0, 0, 0);
    COleDateTime bad(2017, 2, 30, 0, 0, 0);
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        ar << t << bad;
    }
    // Each date takes 12 bytes, low byte first: 42818.0 is 0x40E4E84000000000. The length 24 is
    // given because the text holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(f.data(), std::string("\x00\x00\x00\x00"
                                    "\x00\x00\x00\x00\x40\xE8\xE4\x40"
                                    "\x01\x00\x00\x00"
                                    "\x00\x00\x00\x00\x00\x00\x00\x00",
                                    24));
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    COleDateTime a, b;
    ar >> a >> b;
    EXPECT_EQ(a, t);
    EXPECT_EQ(a.m_dt, 42818.0);
    EXPECT_EQ(b.GetStatus(), COleDateTime::invalid);
}

}  // namespace
