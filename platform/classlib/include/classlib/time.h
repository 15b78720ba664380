// CTime: an absolute time in whole seconds, shown in local time.
#pragma once

#include "classlib/cstring.h"

#include <ctime>

class PLATFORM_API CTime {
public:
    CTime() = default;
    CTime(std::time_t time) : m_time(time) {}
    // Local date and time; fields out of range are normalised as the C library does.
    CTime(int year, int month, int day, int hour, int minute, int second);

    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const; // 1 to 12
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    // Formats the local time with the C library's strftime codes.
    CString Format(const char* format) const;

    friend bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }
    friend bool operator!=(CTime a, CTime b) { return a.m_time != b.m_time; }
    friend bool operator<(CTime a, CTime b) { return a.m_time < b.m_time; }
    friend bool operator>(CTime a, CTime b) { return a.m_time > b.m_time; }

private:
    std::tm Local() const;

    std::time_t m_time = 0;
};
