// What reading one data file needs: where in the file it is (for error messages), the first error,
// and references to objects of the same file that can only be resolved once the whole tree is built.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
class Resource;

class LoadContext {
  public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    // The position inside the file as a JSON pointer, e.g. "/objects/2/behaviours/0/settings/speed".
    std::string Path() const;
    void Push(std::string_view key) { path_.emplace_back(key); }
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }
    // How many object nodes deep the reader is, so a file cannot nest without bound.
    int Depth() const { return depth_; }
    void Enter() { ++depth_; }
    void Leave() { --depth_; }

    // Records the first failure as "file: path: expected ..." and returns false.
    bool Fail(std::string_view expected);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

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
    std::string file_;
    std::vector<std::string> path_;
    std::string error_;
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
