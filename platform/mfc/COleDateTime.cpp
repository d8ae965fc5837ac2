/*
 * Converts between calendar fields and a day number held as a double. SetDateTime checks the
 * fields and builds the number through days_from_civil; parts goes back through linear and
 * civil_from_days, and the getters and Format read from it, so they agree on rounding and
 * validity. Comparisons of valid dates use linear too, because the stored number does not grow
 * with time before the epoch. The test clock is shared by all threads under one mutex.
 */
#include "COleDateTime.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <string>

#include "CArchive.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr long long days_from_civil(long long y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too, so that yoe stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the March-based year, from 0: March 1 gives 2 / 5 + 0 = 0, April 1 gives 155 / 5 + 0
    // = 31.
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, or the last day of a leap year would count
    // as the next year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

// Comes to -25569, so 1970-01-01 is stored as 25569.0.
constexpr long long kEpoch = days_from_civil(1899, 12, 30);
// 0100-01-01 and the day after 9999-12-31, in days from the epoch.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958466.0;

// The date as a number that grows with time: before the epoch the stored
// fraction counts forward within a negative day.
double linear(double dt) {
    // For -1.25 the day is -1 and the result -1 + 0.25 = -0.75, a quarter of a day after -1.
    if (dt >= 0) return dt;
    double day = std::trunc(dt);
    return day + (day - dt);
}

std::mutex g_clock_mutex;
std::function<COleDateTime()>& test_clock() {
    static std::function<COleDateTime()> clock;
    return clock;
}

}  // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before days_in_month, which indexes its table with it.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        // 0.0 is itself a date, midnight of 1899-12-30, so only the status marks the failure.
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    const double days = static_cast<double>(days_from_civil(year, month, day) - kEpoch);
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    // The fraction moves the number away from zero on both sides of the epoch; linear undoes this.
    m_dt = days >= 0 ? days + fraction : days - fraction;
    m_status = valid;
    return 0;
}

COleDateTime COleDateTime::GetCurrentTime() {
    {
        std::lock_guard<std::mutex> lock(g_clock_mutex);
        // Runs with the mutex held, so the clock function must not call GetCurrentTime or
        // set_clock_for_tests itself.
        if (test_clock()) return test_clock()();
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second shows as the last second of its minute.
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec > 59 ? 59 : local.tm_sec);
}

void COleDateTime::set_clock_for_tests(std::function<COleDateTime()> clock) {
    std::lock_guard<std::mutex> lock(g_clock_mutex);
    test_clock() = std::move(clock);
}

bool COleDateTime::parts(Parts& p) const {
    // The lower bound is a day looser because times on the first day lie below kMinDate:
    // 0100-01-01 12:00 is -657434.5. What rounds out of the range is caught by the year test
    // further down.
    if (m_status != valid || !std::isfinite(m_dt) || m_dt <= kMinDate - 1.0 || m_dt >= kMaxDate) return false;
    // To the nearest second, as the value was made from whole seconds.
    const long long secs = std::llround(linear(m_dt) * 86400.0);
    long long day = secs / 86400;
    long long sod = secs % 86400;
    // Division rounds toward zero, so a negative remainder borrows a day: -64800 seconds gives day
    // 0 and -64800, then day -1 and 21600, which is 06:00.
    if (sod < 0) {
        sod += 86400;
        --day;
    }
    const long long z = day + kEpoch;
    civil_from_days(z, p.year, p.month, p.day);
    if (p.year < 100 || p.year > 9999) return false;
    p.hour = static_cast<int>(sod / 3600);
    p.minute = static_cast<int>(sod / 60 % 60);
    p.second = static_cast<int>(sod % 60);
    // 1970-01-01 was a Thursday.
    p.day_of_week = static_cast<int>(((z + 4) % 7 + 7) % 7) + 1;
    p.day_of_year = static_cast<int>(z - days_from_civil(p.year, 1, 1)) + 1;
    return true;
}

int COleDateTime::part(int Parts::* which) const {
    Parts p;
    return parts(p) ? p.*which : -1;
}

int COleDateTime::GetYear() const { return part(&Parts::year); }
int COleDateTime::GetMonth() const { return part(&Parts::month); }
int COleDateTime::GetDay() const { return part(&Parts::day); }
int COleDateTime::GetHour() const { return part(&Parts::hour); }
int COleDateTime::GetMinute() const { return part(&Parts::minute); }
int COleDateTime::GetSecond() const { return part(&Parts::second); }
int COleDateTime::GetDayOfWeek() const { return part(&Parts::day_of_week); }
int COleDateTime::GetDayOfYear() const { return part(&Parts::day_of_year); }

CString COleDateTime::Format(const char* format) const {
    if (m_status == null) return CString();
    Parts p;
    if (!parts(p)) return CString("Invalid DateTime");
    std::tm t{};
    t.tm_year = p.year - 1900;
    t.tm_mon = p.month - 1;
    t.tm_mday = p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
    t.tm_wday = p.day_of_week - 1;
    t.tm_yday = p.day_of_year - 1;
    t.tm_isdst = -1;
    // A trailing mark tells an empty result from a buffer too small.
    const std::string fmt = std::string(format ? format : "") + "|";
    std::string out(fmt.size() * 4 + 64, '\0');
    for (;;) {
        size_t n = std::strftime(out.data(), out.size(), fmt.c_str(), &t);
        if (n > 0) {
            out.resize(n - 1);
            return CString(std::move(out));
        }
        out.resize(out.size() * 2);
    }
}

bool COleDateTime::operator==(const COleDateTime& o) const {
    if (m_status != o.m_status) return false;
    // Values that are not valid compare by the raw number. Through linear, -0.25 and 0.25 are
    // equal: both are 06:00 on the epoch day.
    return m_status != valid ? m_dt == o.m_dt : linear(m_dt) == linear(o.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& o) const { return linear(m_dt) < linear(o.m_dt); }

CArchive& operator<<(CArchive& ar, const COleDateTime& dt) {
    ar << static_cast<int32_t>(dt.m_status) << dt.m_dt;
    return ar;
}

CArchive& operator>>(CArchive& ar, COleDateTime& dt) {
    int32_t status;
    double value;
    // Order and widths must match operator<<, or stored archives no longer read.
    ar >> status >> value;
    dt.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
    dt.m_dt = value;
    return ar;
}
