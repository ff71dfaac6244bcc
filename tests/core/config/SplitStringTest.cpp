/*
 * Checks that splitting keeps empty pieces, so the pieces number one more than the delimiters
 * found.
 */
#include "config/SplitString.h"

#include <gtest/gtest.h>

using tavelin::SplitString;
using Pieces = std::vector<std::string>;

TEST(SplitString, KeepsEmptyPieces) {
    struct Case {
        const char* text;
        const char* delimiter;
        Pieces expected;
    };
    // A delimiter counts only as a whole, so "::" does not split "a:b"; an empty one splits
    // nothing.
    const Case cases[] = {
        {"a$$b", "$", {"a", "", "b"}}, {"", "$", {""}},        {"x", "$", {"x"}},
        {"$", "$", {"", ""}},          {"a$", "$", {"a", ""}}, {"a::b::", "::", {"a", "b", ""}},
        {"a:b", "::", {"a:b"}},        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + c.delimiter);
        // The old content must be replaced, not added to.
        Pieces list{"stale"};
        SplitString(c.text, c.delimiter, list);
        EXPECT_EQ(list, c.expected);
    }
}
