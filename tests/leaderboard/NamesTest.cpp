#include "app/leaderboard/Names.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* given;
    const char* stored;  // null: refused
    const char* error;   // part of the sentence given when refused
};

TEST(Names, AreTrimmedLimitedAndCheckedForHiddenCharactersAndBadWords) {
    const NameCase cases[] = {
        {"Ann", "Ann", ""},
        {"  Ann Lee \t", "Ann Lee", ""},
        {"Анна", "Анна", ""},
        {"1234567890123456", "1234567890123456", ""},
        {"Жёлтый кот 12345", "Жёлтый кот 12345", ""},  // 16 characters, more bytes
        {"12345678901234567", nullptr, "at most 16"},
        {"", nullptr, "enter a name"},
        {" \xe3\x80\x80 ", nullptr, "enter a name"},  // an ideographic space only
        {"An\nn", nullptr, "invisible"},
        {"Ann\x7f", nullptr, "invisible"},
        {"A\xe2\x80\x8bnn", nullptr, "invisible"},  // zero-width space
        {"\xe2\x80\xae"
         "nnA",
         nullptr, "invisible"},                     // right-to-left override
        {"Ann\xe2\x81\xa6", nullptr, "invisible"},  // a bidi isolate
        {"\xef\xbb\xbf"
         "Ann",
         nullptr, "invisible"},                         // byte-order mark
        {"A\xc2\xa0nn", nullptr, "invisible"},          // a no-break space inside
        {"An\xf3\xa0\x80\x81n", nullptr, "invisible"},  // a tag character
        {"Ann\xc3", nullptr, "ordinary text"},          // cut in the middle of a character
        {"\xc0\xafnn", nullptr, "ordinary text"},       // an overlong slash
        {"\xed\xa0\x80nn", nullptr, "ordinary text"},   // a surrogate
        {"FuckYou", nullptr, "another name"},
        {"s h 1 t", nullptr, "another name"},
        {"Сука", nullptr, "another name"},
        {"корабля", "корабля", ""},
    };
    for (const NameCase& c : cases) {
        std::string error;
        auto stored = leaderboard::CheckName(c.given, error);
        if (c.stored) {
            EXPECT_EQ(stored.value_or("<refused: " + error + ">"), c.stored) << c.given;
        } else {
            EXPECT_FALSE(stored) << c.given << " was taken as " << stored.value_or("");
            EXPECT_NE(error.find(c.error), std::string::npos) << c.given << ": " << error;
        }
    }
}

TEST(Names, ARunsTextMustBeValidUtf8WithoutNul) {
    EXPECT_TRUE(leaderboard::IsCleanUtf8("sprintway-recording 1\nфрейм\n"));
    EXPECT_FALSE(leaderboard::IsCleanUtf8(std::string("a\0b", 3)));
    EXPECT_FALSE(leaderboard::IsCleanUtf8("a\xff"));
}

}  // namespace
