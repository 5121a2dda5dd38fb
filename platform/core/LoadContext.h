// What reading one data file needs: where in the file it is (for error messages), the first error,
// and references to objects of the same file that can only be resolved once the whole tree is built.
// A file read for a template another file names is read with that file's context as its outer one:
// nesting depth and the number of objects made are limits of the whole load, not of each file.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
class Resource;

class LoadContext {
  public:
    explicit LoadContext(std::string file, LoadContext* outer = nullptr);
    ~LoadContext();
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    // Enough for the game's biggest load many times over, and little enough memory that a file that
    // multiplies copies of copies fails long before it exhausts the machine.
    static constexpr size_t kMaxObjects = 100000;

    const std::string& File() const { return file_; }
    // The position inside the file as a JSON pointer, e.g. "/objects/2/behaviours/0/settings/speed".
    std::string Path() const;
    void Push(std::string_view key) { path_.emplace_back(key); }
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }
    // How many object levels deep the reader is, counting the files that led here, so nesting cannot
    // grow without bound.
    int Depth() const { return baseDepth_ + depth_; }
    void Enter() { ++depth_; }
    void Leave() { --depth_; }
    // Before `height` levels are placed at the current depth (a copy of a template that tall); fails
    // when they would go past `maxDepth`.
    bool CheckDepth(int height, int maxDepth);
    // Before `count` objects are made; fails once the whole load would make more than kMaxObjects.
    bool CountObjects(size_t count);
    // A stop asked for from outside (a signal handler may call it) ends loads under way, between two
    // objects, rather than after however long the rest would take. Cleared when an engine ends.
    static void RequestStop() { stopRequested_.store(true, std::memory_order_relaxed); }
    static void ClearStop() { stopRequested_.store(false, std::memory_order_relaxed); }
    // The most objects one load has made since the last engine ended, to keep the game's own data in
    // sight of kMaxObjects.
    static size_t LargestLoad() { return largestLoad_.load(std::memory_order_relaxed); }
    static void ForgetLargestLoad() { largestLoad_.store(0, std::memory_order_relaxed); }
    // The files of this load from the outermost to this one: "Scene.json -> A.json -> B.json".
    std::string Chain() const;

    // Records the first failure as "file: path: expected ..." and returns false. Once a limit of the
    // whole load was reached, every file of it fails with that one error.
    bool Fail(std::string_view expected);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Where in this file the first failure is, when it is this file's own and not a limit of the whole
    // load (whose message names the chain of files instead); empty otherwise.
    const std::string& FailedAt() const { return failedAt_; }
    bool LimitReached() const { return !budget_->limitError.empty(); }

    // A path of object names from the file's top ("Root/Child/Leaf"), resolved after the tree is built.
    void DeferObject(std::string objectPath, std::function<void(SceneObject*)> assign);
    void AddRoot(SceneObject* root) { roots_.push_back(root); }
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    bool ResolveDeferred();

    SceneObject* LoadTemplate(std::string_view resourcePath);
    Resource* LoadResource(std::string_view resourcePath, std::string_view extension);

  private:
    struct Deferred {
        std::string objectPath;
        std::string where;
        std::function<void(SceneObject*)> assign;
    };
    struct Budget {
        size_t objects = 0;
        std::string limitError;
    };
    bool FailLimit(std::string_view expected);

    static inline std::atomic<bool> stopRequested_ = false;
    // Sound recipes of one folder load side by side: every load may end on its own thread.
    static inline std::atomic<size_t> largestLoad_ = 0;

    std::string file_;
    LoadContext* outer_;
    Budget ownBudget_;
    Budget* budget_;
    int baseDepth_;
    std::vector<std::string> path_;
    std::string error_;
    std::string failedAt_;
    std::vector<Deferred> deferred_;
    std::vector<SceneObject*> roots_;
    int depth_ = 0;
};

class DepthScope {
  public:
    explicit DepthScope(LoadContext& ctx) : ctx_(ctx) { ctx_.Enter(); }
    ~DepthScope() { ctx_.Leave(); }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

  private:
    LoadContext& ctx_;
};

// Scoped Push/Pop.
class PathScope {
  public:
    template <class K>
    PathScope(LoadContext& ctx, K key) : ctx_(ctx) {
        ctx_.Push(key);
    }
    ~PathScope() { ctx_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

  private:
    LoadContext& ctx_;
};

}  // namespace platform
