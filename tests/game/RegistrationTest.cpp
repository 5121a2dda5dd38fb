// Registering the types: safe to repeat, and the start-up objects that some types add are made once, in
// the order the types are listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sprintway/Modules.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "tests/game/GameHarness.h"

using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Each type's name and its settings, in order.
std::vector<std::string> Registry() {
    std::vector<std::string> types;
    for (const platform::TypeInfo* type : platform::TypeRegistry::All()) {
        std::string line = type->name + ":";
        for (const platform::FieldInfo& field : type->fields)
            line += " " + field.name;
        types.push_back(line);
    }
    return types;
}

}  // namespace

TEST(Registration, RegisteringAgainChangesNoTypeAndAddsNoStartUpObject) {
    sprintway::RegisterModules();
    const std::vector<std::string> once = Registry();
    sprintway::RegisterModules();
    sprintway::RegisterModules();
    EXPECT_EQ(Registry(), once) << "no type and no setting twice";

    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    GameHarness game(options);  // registers once more
    ASSERT_TRUE(game.Start("Empty"));
    std::vector<std::string> made;  // in the order they were made
    for (platform::SceneObject* o : platform::Objects::FindAllByNamePart("", true))
        if (!o->Parent() && !o->IsTemplate()) made.push_back(o->Name());
    // The start-up hooks run in the order the types were first registered; the scene comes between
    // the hooks before it and the one after it.
    EXPECT_EQ(made, (std::vector<std::string>{"ServerClock", "ManagerAds", "__Anal__", "StoreNotice(Clone)",
                                              "Main Camera", "__AUDIO__"}));
    EXPECT_TRUE(game.Errors().empty());
}
