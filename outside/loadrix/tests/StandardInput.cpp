// Finding a component of the standard input by its command and name: the
// first of the file's order, and components added after a first look are
// found as well.
#include "standard_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using loadrix::Component;
using loadrix::ParseStandardInput;

std::string Named(const char* command, const char* name, const char* value)
{
    return std::string("COMPONENT ") + command + " \"" + name + "\"\r\n   ORDER = " + value + "\r\n   ..\r\n";
}

double OrderOf(const Component* component)
{
    return component ? component->Number("ORDER").value_or(-1) : -2;
}

TEST(StandardInput, FindsTheFirstComponentOfTheCommandAndName)
{
    const auto input = ParseStandardInput(Named("SPACE", "A", "1") + Named("FLOOR", "A", "2") +
                                          Named("SPACE", "B", "3") + Named("SPACE", "A", "4") + "END\r\n");
    EXPECT_EQ(OrderOf(input.Find("SPACE", "A")), 1);
    EXPECT_EQ(OrderOf(input.Find("FLOOR", "A")), 2);
    EXPECT_EQ(OrderOf(input.Find("SPACE", "B")), 3);
    EXPECT_EQ(input.Find("FLOOR", "B"), nullptr);
    EXPECT_EQ(input.Find("SPACE", ""), nullptr);
    EXPECT_EQ(input.Find("SPACEA", ""), nullptr) << "the command and the name are not run together";
}

TEST(StandardInput, ComponentsAddedOrTakenAwayAfterALookAreSeen)
{
    auto input = ParseStandardInput(Named("SPACE", "A", "1") + "END\r\n");
    ASSERT_EQ(OrderOf(input.Find("SPACE", "A")), 1);
    EXPECT_EQ(input.Find("SPACE", "B"), nullptr);

    Component added = input.components.front();
    added.name = "B";
    input.components.push_back(added);
    input.components.push_back(input.components.front()); // a second "A" behind the first
    EXPECT_EQ(input.Find("SPACE", "B"), &input.components[1]);
    EXPECT_EQ(input.Find("SPACE", "A"), &input.components[0]);

    input.components = ParseStandardInput(Named("SPACE", "C", "5") + "END\r\n").components;
    EXPECT_EQ(input.Find("SPACE", "A"), nullptr);
    EXPECT_EQ(OrderOf(input.Find("SPACE", "C")), 5);
}

} // namespace
