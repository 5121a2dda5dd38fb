// The resource cache: templates and other resources loaded by path from the resources folder, one at a
// time or all of a folder (in name order). Paths have no extension: "Sections/City/Section1".
// Each kind of resource is known by its file extension; templates are ".json".
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Resource.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Engine;
class SceneObject;
class LoadContext;

class Resources {
  public:
    using Loader =
        std::function<std::unique_ptr<Resource>(const std::filesystem::path& file, std::string& error)>;

    Resources(Engine& engine, std::filesystem::path root);
    ~Resources();

    static Resources& Get();  // of the running engine

    // `from` is the context of a file being read that names the template, so the load's limits hold
    // across files; such a load that fails on a limit is neither logged here nor remembered as bad.
    SceneObject* LoadTemplate(std::string_view path, LoadContext* from = nullptr);
    std::vector<SceneObject*> LoadAllTemplates(std::string_view folder);

    template <class T>
    T* Load(std::string_view path) {
        return dynamic_cast<T*>(LoadResource(path, T::kExtension));
    }
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) {
        LoadFolder(folder, T::kExtension);
        std::vector<T*> out;
        for (auto& path : List(folder, T::kExtension))
            if (T* r = Load<T>(path)) out.push_back(r);
        return out;
    }
    Resource* LoadResource(std::string_view path, std::string_view extension);

    // Resource paths of the folder's files with that extension, in name order; subfolders not included.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;
    bool Exists(std::string_view path, std::string_view extension) const;
    const std::filesystem::path& Root() const { return root_; }
    // Files that were there but could not be read or built; each was logged with its reason.
    size_t FailedCount() const { return failed_.size(); }

    // Kinds of resources other modules add (sound recipes, animation controllers, fonts). An
    // `independent` loader reads nothing but its file, so a folder of them loads on several threads.
    static void RegisterLoader(std::string extension, Loader loader, bool independent = false);

  private:
    bool SafePath(std::string_view path) const;
    // Loads what is not loaded yet of the folder's files of an independent loader, several at a time;
    // they are kept, and their errors logged, in name order, as one at a time would.
    void LoadFolder(std::string_view folder, std::string_view extension);
    void Keep(std::string_view path, std::string key, std::unique_ptr<Resource> r, const std::string& error);

    Engine& engine_;
    std::filesystem::path root_;
    // Weak, so a template that was destroyed reads as gone even once its memory holds another object.
    std::map<std::string, ObjectRef, std::less<>> templates_;
    std::map<std::string, std::unique_ptr<Resource>, std::less<>> resources_;
    std::set<std::string, std::less<>> loading_;
    std::set<std::string, std::less<>> failed_;
};

}  // namespace platform
