#pragma once
// A local date and time as an OLE automation date: days since 1899-12-30,
// the fraction the time of day, plus a status. Dates before 1899-12-30 keep
// the time of day as a positive fraction of a negative day (-1.25 is
// 1899-12-29 06:00), as the format defines. Valid years are 100 to 9999.
#include "std_function.h"

#include "CString.h"
#include "afx_types.h"

class CArchive;

class COleDateTime {
public:
    enum DateTimeStatus : int { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    explicit COleDateTime(double date) : m_dt(date) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    // Local time now, to the second; a clock set for tests answers instead.
    static COleDateTime GetCurrentTime();
    // A clock that GetCurrentTime asks instead of the system; an empty
    // function gives the system clock back.
    static void set_clock_for_tests(std::function<COleDateTime()> clock);

    // Sets the date and time; out-of-range parts make the value invalid
    // (answer 1), as does a date that does not exist (February 30).
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // -1 when the value is not a valid date.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = January 1

    // strftime codes (%Y %m %d %H %M %S %y %b %A ... in the C locale); an
    // invalid value gives "Invalid DateTime", a null value "".
    CString Format(const char* format) const;

    // Equal: same status and, when valid, the same moment. Order follows the
    // moments, whatever the status.
    bool operator==(const COleDateTime& o) const;
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
    bool operator<(const COleDateTime& o) const;
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    struct Parts {
        int year, month, day, hour, minute, second, day_of_week, day_of_year;
    };
    bool parts(Parts& p) const;
    // One of the parts; -1 when the value is not a valid date.
    int part(int Parts::* which) const;
};

// Archive form: int32 status, then the date as a double.
CArchive& operator<<(CArchive& ar, const COleDateTime& dt);
CArchive& operator>>(CArchive& ar, COleDateTime& dt);
