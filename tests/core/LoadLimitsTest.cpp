// Limits that hold across the files of one load: templates inside templates cannot nest deeper, nor
// multiply into more objects, than one file could; the error names the chain of files; and a file
// that only failed for where it was loaded from is not remembered as bad.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;

namespace {

// An engine over a resources folder the test writes, with the errors it logs kept.
class GeneratedAssets : public ::testing::Test {
  protected:
    GeneratedAssets() {
        dir_ = std::filesystem::temp_directory_path() /
               ("sprintway-limits-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "resources");
        testing_support::CoreEngine::Init();
        EngineConfig config;
        config.assets = dir_;
        engine_ = std::make_unique<Engine>(config);
        listener_ = Log::AddListener([this](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Error) errors_.push_back(m);
        });
    }
    ~GeneratedAssets() override {
        Log::RemoveListener(listener_);
        engine_.reset();
        Log::SetEcho(true);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir_ / "resources" / (path + ".json")) << text;
    }
    // `levels` objects each the only child of the one above; the deepest places `inner`, if any.
    static std::string Column(const std::string& name, int levels, const std::string& inner) {
        std::string s;
        for (int i = 0; i < levels; ++i)
            s += R"({"name": ")" + name + R"(", "children": [)";
        if (!inner.empty()) s += R"({"template": ")" + inner + R"("})";
        for (int i = 0; i < levels; ++i)
            s += "]}";
        return s;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> errors_;
    int listener_ = 0;
};

TEST_F(GeneratedAssets, NestingIsCappedAcrossTheWholeChainOfFiles) {
    struct Case {
        const char* what;
        int files;
        int levelsPerFile;
    };
    for (Case c : {Case{"40 files of 190 levels", 40, 190}, Case{"6000 files of one level", 6000, 1}}) {
        SCOPED_TRACE(c.what);
        std::string prefix = "Chain" + std::to_string(c.files) + "_";
        for (int i = 0; i < c.files; ++i)
            Write(prefix + std::to_string(i),
                  Column("n", c.levelsPerFile, i + 1 < c.files ? prefix + std::to_string(i + 1) : ""));
        errors_.clear();
        EXPECT_EQ(Resources::Get().LoadTemplate(prefix + "0"), nullptr);
        ASSERT_EQ(errors_.size(), 1u) << "one report for the load, not one per file";
        const std::string& e = errors_[0];
        EXPECT_NE(e.find("at most 200 levels of nested objects"), std::string::npos) << e;
        EXPECT_NE(e.find("(in " + (dir_ / "resources" / (prefix + "0.json")).string() + " -> "),
                  std::string::npos)
            << "the chain starts at the file that was asked for: " << e;
        std::string failing = e.substr(0, e.find(": /"));
        EXPECT_TRUE(e.ends_with(" -> " + failing + ")")) << "and ends at the file that went too deep: " << e;
        EXPECT_LT(e.size(), 2000u) << "a long chain is shortened";
    }
}

TEST_F(GeneratedAssets, CachedTemplatesCountTheirHeightWhereTheyAreCopied) {
    // Loaded one by one from the innermost, each file is fine alone; the tree it copies is not.
    for (int i = 3; i >= 0; --i)
        Write("Tower" + std::to_string(i), Column("n", 80, i < 3 ? "Tower" + std::to_string(i + 1) : ""));
    EXPECT_NE(Resources::Get().LoadTemplate("Tower3"), nullptr);
    EXPECT_NE(Resources::Get().LoadTemplate("Tower2"), nullptr) << "160 levels";
    EXPECT_EQ(Resources::Get().LoadTemplate("Tower1"), nullptr) << "240 levels";
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.back().find("Tower1.json: /children/0"), std::string::npos) << errors_.back();
    EXPECT_NE(errors_.back().find("levels of nested objects"), std::string::npos) << errors_.back();
}

TEST_F(GeneratedAssets, FanOutOfCopiesIsCappedWithTheirPlace) {
    // Eight small files, each ten copies of the next: ten million objects if nothing stops it.
    for (int i = 0; i < 8; ++i) {
        std::string node = R"({"name": "f", "children": [)";
        for (int k = 0; k < 10; ++k)
            node += (k ? "," : "") + (i < 7 ? R"({"template": "Fan)" + std::to_string(i + 1) + R"("})"
                                            : std::string(R"({"name": "leaf"})"));
        Write("Fan" + std::to_string(i), node + "]}");
    }
    EXPECT_EQ(Resources::Get().LoadTemplate("Fan0"), nullptr);
    ASSERT_EQ(errors_.size(), 1u);
    const std::string& e = errors_[0];
    EXPECT_NE(e.find("at most 100000 objects made by one load"), std::string::npos) << e;
    EXPECT_NE(e.find(": /children/"), std::string::npos) << "where in the file: " << e;
    EXPECT_NE(e.find("Fan0.json -> "), std::string::npos) << e;

    // The files of a load that failed on its limit are not remembered as bad: each is judged again
    // when loaded on its own.
    errors_.clear();
    SceneObject* fan4 = Resources::Get().LoadTemplate("Fan4");
    ASSERT_NE(fan4, nullptr);
    EXPECT_EQ(fan4->ChildCount(), 10u);
    EXPECT_EQ(Resources::Get().LoadTemplate("Fan3"), nullptr) << "111,111 objects";
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(errors_[0].ends_with("(in " + (dir_ / "resources" / "Fan3.json").string() + ")"))
        << errors_[0];
}

TEST_F(GeneratedAssets, ABadFileDeepInsideIsStillReportedWithItsOwnPlace) {
    Write("Outer", R"({"name": "o", "children": [{"template": "Inner"}]})");
    Write("Inner", R"({"name": "i", "tag": 5})");
    EXPECT_EQ(Resources::Get().LoadTemplate("Outer"), nullptr);
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("Inner.json: /tag: expected a tag"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[1].find("Outer.json: /children/0/template: expected an existing template"),
              std::string::npos)
        << errors_[1];
}

}  // namespace
