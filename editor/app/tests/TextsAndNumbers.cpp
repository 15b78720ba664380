/*
 * Tests the editor's utility functions for text checks, trimming, path abbreviation, number
 * formatting with thousands commas, number parsing and month-day stepping. Each test runs a table
 * of cases through one function and reports the input on failure. Months are 0-based, with day
 * counts that have no leap years.
 */
#include "base/utilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(TextTests, NumericTextChecksCharactersNotOrder)
{
    struct Case {
        const char* text;
        BOOL expected;
    };
    // Only the characters are checked, not their order, so "+-" and "" pass. Trailing spaces or
    // tabs are allowed, but leading ones and inner spaces are not. A null pointer gives FALSE.
    const Case cases[] = {
        {"12", TRUE},   {"12 ", TRUE},    {"12\t ", TRUE},  {"-1.5E3", TRUE}, {"1d-3", TRUE},
        {"", TRUE},     {"+-", TRUE},     {" 12", FALSE},   {"\t12", FALSE},  {"1 2", FALSE},
        {"12a", FALSE}, {"1,000", FALSE}, {nullptr, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumericText(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(TextTests, AlphanumericMeansAnAsciiLetterOrDigit)
{
    EXPECT_FALSE(HasAlphanumeric("  ,;"));
    // Bytes above 127 do not count as letters.
    EXPECT_FALSE(HasAlphanumeric("\xE9\xC0"));
    EXPECT_FALSE(HasAlphanumeric(""));
    EXPECT_TRUE(HasAlphanumeric("  x"));
    EXPECT_TRUE(HasAlphanumeric("-7-"));
}

TEST(TextTests, TrimBlanksRemovesOnlySpacesInPlace)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only spaces are removed, so tabs at either end stay.
    const Case cases[] = {{"  ab c  ", "ab c"}, {"    ", ""}, {"\tab\t", "\tab\t"}, {"", ""}, {"x", "x"}};
    for (const Case& c : cases) {
        std::string buffer(c.text);
        char* result = TrimBlanks(buffer.data());
        // The same buffer comes back, trimmed in place.
        EXPECT_EQ(result, buffer.data());
        EXPECT_STREQ(result, c.expected) << '"' << c.text << '"';
    }
}

TEST(TextTests, AbbreviatedPathsHaveExactlyTheMaximumLength)
{
    struct Case {
        const char* path;
        int16_t maxLength;
        const char* expected;
    };
    // The result always has exactly maxLength characters. A drive prefix such as "C:\" is kept
    // only when there is room after it. Otherwise "..." leads, then the path's tail. With
    // maxLength 2 only ".." is left.
    const Case cases[] = {
        {"C:\\DIR\\SUB\\FILE.EXT", 15, "C:\\...\\FILE.EXT"},
        {"C:\\DIR\\SUB\\FILE.EXT", 19, "C:\\DIR\\SUB\\FILE.EXT"},
        {"C:\\DIR\\SUBFIL.X", 10, "...UBFIL.X"},            // 15 characters: no drive prefix kept
        {"\\A\\LONG\\DIRECTORY\\F.EXT", 10, "...Y\\F.EXT"}, // no colon: no prefix
        {"C:\\DIR\\SUB\\FILE.EXT", 5, "...XT"},             // too short for the prefix
        {"C:\\DIR\\SUB\\FILE.EXT", 2, ".."},
        {"C:\\DIR\\SUB\\FILE.EXT", 0, ""},
    };
    for (const Case& c : cases) {
        CString path(c.path);
        AbbreviatePath(path, c.maxLength);
        EXPECT_STREQ(path, c.expected) << c.path << " " << c.maxLength;
    }
}

TEST(NumberTests, LongsWithCommas)
{
    struct Case {
        int32_t value;
        BOOL commas;
        const char* expected;
    };
    // Covers both int32 extremes, including INT32_MIN, whose magnitude has no positive int32.
    const Case cases[] = {
        {999, TRUE, "999"},
        {1000, TRUE, "1,000"},
        {1000, FALSE, "1000"},
        {-999, TRUE, "-999"},
        {-1000000, TRUE, "-1,000,000"},
        {-1234567, TRUE, "-1,234,567"},
        {1000000000, TRUE, "1,000,000,000"},
        {INT32_MAX, TRUE, "2,147,483,647"},
        {INT32_MIN, TRUE, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        // Starts from "old" to show the output replaces what was in the string.
        CString out("old");
        FormatLongWithCommas(out, c.value, c.commas);
        EXPECT_STREQ(out, c.expected) << c.value;
    }
}

TEST(NumberTests, CommasInFormattedTextFollowTheValue)
{
    struct Case {
        const char* text;
        float value;
        int16_t decimals;
        const char* expected;
    };
    // Commas are placed by the value and not by the text: "1000" with 999.7 stays unchanged, and
    // 3e9, beyond int32, still gets its commas.
    const Case cases[] = {
        {"1234567.89", 1234567.89f, -1, "1,234,567.89"},
        {"12345.6", 12345.6f, 1, "12,345.6"},
        {"12345", 12345.0f, 0, "12,345"},
        {"12345", 12345.0f, -1, "12,345"}, // no '.' means no tail
        {"-12345.00", -12345.0f, 2, "-12,345.00"},
        {"999.7", 999.7f, 1, "999.7"},
        {"1000", 999.7f, 0, "1000"}, // the value holds no thousand
        {"3000000000", 3e9f, 0, "3,000,000,000"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        InsertThousandsCommas(text, c.value, c.decimals);
        EXPECT_STREQ(text, c.expected) << c.text;
    }
}

TEST(NumberTests, ParsedTextDropsCommas)
{
    EXPECT_FLOAT_EQ(ParseNumberText("1,234.5"), 1234.5f);
    EXPECT_FLOAT_EQ(ParseNumberText("  -2,000x"), -2000.0f);
    EXPECT_FLOAT_EQ(ParseNumberText("abc"), 0.0f);
    EXPECT_FLOAT_EQ(ParseNumberText(""), 0.0f);
}

TEST(NumberTests, AppendFormatAppendsWithoutALimit)
{
    CString text("Value: ");
    // The return value is the number of characters appended: 5 for "42 kW".
    EXPECT_EQ(AppendFormat(text, "%d %s", 42, "kW"), 5);
    EXPECT_STREQ(text, "Value: 42 kW");
    std::string longText(5000, 'x');
    EXPECT_EQ(AppendFormat(text, "%s", longText.c_str()), 5000);
    EXPECT_EQ(text.GetLength(), 12 + 5000);
}

TEST(DateTests, DaysOfMonthsWithoutLeapYears)
{
    struct Case {
        int16_t month;
        int16_t day;
        BOOL valid;
    };
    // Months run from 0, so 1 is February with 28 days, 11 is December, 10 is November with 30
    // days, and 12 is out of range.
    const Case cases[] = {{1, 28, TRUE},  {1, 29, FALSE}, {12, 1, FALSE}, {0, 0, FALSE},
                          {-1, 1, FALSE}, {11, 31, TRUE}, {10, 31, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(IsValidDayOfMonth(c.month, c.day), c.valid) << c.month << "/" << c.day;
}

TEST(DateTests, StepsBackAndForthAcrossMonthsAndTheYear)
{
    struct Case {
        bool forward;
        int16_t month, day;
        BOOL result;
        int16_t newMonth, newDay;
    };
    // Stepping back from January 1 (0/1) fails and leaves the date unchanged, while stepping
    // forward from December 31 (11/31) wraps to January 1.
    const Case cases[] = {
        {false, 0, 1, FALSE, 0, 1},  {false, 1, 1, TRUE, 0, 31}, {false, 2, 1, TRUE, 1, 28},
        {false, 5, 15, TRUE, 5, 14}, {false, 4, 1, TRUE, 3, 30}, {true, 1, 28, TRUE, 2, 1},
        {true, 11, 31, TRUE, 0, 1},  {true, 0, 30, TRUE, 0, 31}, {true, 3, 30, TRUE, 4, 1},
    };
    for (const Case& c : cases) {
        int16_t month = c.month;
        int16_t day = c.day;
        EXPECT_EQ(c.forward ? NextDay(month, day) : PreviousDay(month, day), c.result);
        EXPECT_EQ(month, c.newMonth) << c.month << "/" << c.day;
        EXPECT_EQ(day, c.newDay) << c.month << "/" << c.day;
    }
}
