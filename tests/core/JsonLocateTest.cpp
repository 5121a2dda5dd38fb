// The line a place of a data file is on, found in the text the reader parsed.
#include <gtest/gtest.h>

#include "platform/core/JsonLocate.h"

using platform::JsonLineOf;

TEST(JsonLineOf, FindsTheLineOfTheValueAPointerNames) {
    const char* text =
        "{\"objects\": [\n"
        "  {\"name\": \"A \\\"[x]\\\", {y}\", \"tag\": \"T\"},\n"
        "  {\"name\": \"B\", \"behaviours\": [{\"type\": \"X\", \"settings\": {\"s\": [1, [2, 3]], \"t\": "
        "4}}],\n"
        "      \"children\": [\n"
        "    {\"name\": \"C\", \"we\\/ird\": 1},\n"
        "    {\"name\": \"D\",\n"
        "        \"position\": [0, 0, 1]}\n"
        "  ]}\n"
        "]}\n";
    struct Case {
        const char* pointer;
        int line;
    };
    const Case cases[] = {
        {"/", 1},
        {"/objects", 1},
        {"/objects/0/tag", 2},  // past a name with quotes, brackets and commas inside it
        {"/objects/1/behaviours/0/settings/t", 3},
        {"/objects/1/children", 4},
        {"/objects/1/children/0/we/ird", 5},  // an escaped key matches as read; its slash splits the path
        {"/objects/1/children/1/position/2", 7},
        {"/objects/1/children/1/name", 6},
        {"/objects/1/children/1/missing", 6},  // a key that is not there: its node
        {"/objects/1/children/5", 4},          // past the last child: the list
        {"/objects/x", 1},                     // not an index
    };
    for (auto& c : cases)
        EXPECT_EQ(JsonLineOf(text, c.pointer), c.line) << c.pointer;
}
