#include "platform/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/ParallelFor.h"

namespace platform {
namespace {

struct LoaderEntry {
    // Returns null on failure, with the reason in its error argument; Keep supplies a general
    // message if that is empty.
    Resources::Loader load;
    bool independent = false;
};

// Built on first use, so a registration made during static initialisation finds the map ready,
// with the text loader already in it. The transparent comparator lets callers search by
// string_view.
std::map<std::string, LoaderEntry, std::less<>>& Loaders() {
    static std::map<std::string, LoaderEntry, std::less<>> loaders = [] {
        std::map<std::string, LoaderEntry, std::less<>> m;
        m[TextResource::kExtension].load = [](const std::filesystem::path& file, std::string& error) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                error = file.string() + ": cannot be read";
                return std::unique_ptr<Resource>();
            }
            auto text = std::make_unique<TextResource>();
            std::stringstream buffer;
            buffer << in.rdbuf();
            text->text = buffer.str();
            return std::unique_ptr<Resource>(std::move(text));
        };
        return m;
    }();
    return loaders;
}

}  // namespace

Resources::Resources(Engine& engine, std::filesystem::path root) : engine_(engine), root_(std::move(root)) {}
Resources::~Resources() = default;

Resources& Resources::Get() {
    return Engine::Current().GetResources();
}

// Registering an extension again replaces its loader, but resources already cached stay as they
// were loaded.
void Resources::RegisterLoader(std::string extension, Loader loader, bool independent) {
    Loaders()[std::move(extension)] = {std::move(loader), independent};
}

void Resources::LoadFolder(std::string_view folder, std::string_view extension) {
    auto loader = Loaders().find(extension);
    // Doing nothing is fine here: LoadAll still goes through the folder afterwards and loads
    // whatever is not cached, one file at a time.
    if (loader == Loaders().end() || !loader->second.independent) return;
    std::vector<std::string> paths;
    for (std::string& path : List(folder, extension)) {
        std::string key = path + std::string(extension);
        if (!resources_.contains(key) && !failed_.contains(key)) paths.push_back(std::move(path));
    }
    // A single file gains nothing from threads and is left to LoadResource.
    if (paths.size() < 2) return;
    struct Loaded {
        std::unique_ptr<Resource> resource;
        std::string error;
    };
    // Sized before the threads start, so each one writes only its own slot and needs no lock.
    std::vector<Loaded> loaded(paths.size());
    const Loader& load = loader->second.load;
    // One file per core at a time: each holds its clip as floats while it renders.
    ParallelFor(paths.size(), [&](size_t i) {
        try {
            loaded[i].resource = load(root_ / (paths[i] + std::string(extension)), loaded[i].error);
        } catch (const std::exception& e) {
            // An exception becomes an ordinary failed entry here, so one bad file does not stop
            // the others from being kept.
            loaded[i].resource.reset();
            loaded[i].error = paths[i] + std::string(extension) + ": could not be loaded: " + e.what();
        }
    });
    // The cache maps have no lock, so they are changed only after the parallel part is over.
    for (size_t i = 0; i < paths.size(); ++i)
        Keep(paths[i], paths[i] + std::string(extension), std::move(loaded[i].resource), loaded[i].error);
}

// Files the result under path plus extension: "Texts/en" with ".txt" gets the key "Texts/en.txt",
// the name "en" and the path "Texts/en". A null result puts the key in failed_ instead.
void Resources::Keep(std::string_view path, std::string key, std::unique_ptr<Resource> r,
                     const std::string& error) {
    if (!r) {
        Log::Error(error.empty() ? key + ": could not be loaded" : error);
        failed_.insert(std::move(key));
        return;
    }
    r->name_ = std::filesystem::path(path).filename().string();
    r->path_ = std::string(path);
    resources_[std::move(key)] = std::move(r);
}

bool Resources::SafePath(std::string_view path) const {
    // Paths come from data files: keep them inside the resources folder.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::filesystem::path p(path);
    // Compared part by part, so "a/../b" is refused while a name such as "a..b" passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

bool Resources::Exists(std::string_view path, std::string_view extension) const {
    // The error_code overload makes a file system error read as "not there" instead of throwing.
    std::error_code ec;
    return SafePath(path) &&
           std::filesystem::is_regular_file(root_ / (std::string(path) + std::string(extension)), ec);
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> names;
    std::string f(folder);
    while (!f.empty() && f.back() == '/')
        f.pop_back();
    if (!f.empty() && !SafePath(f)) return {};
    std::error_code ec;
    // A folder that cannot be opened gives an end iterator, and so an empty list.
    for (auto& entry : std::filesystem::directory_iterator(root_ / f, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string name = entry.path().filename().string();
        // The size test also skips a file named just ".txt", which would leave an empty name.
        if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
        names.push_back(name.substr(0, name.size() - extension.size()));
    }
    // Directory order is unspecified; sorting gives the same order on every machine.
    std::sort(names.begin(), names.end());
    for (auto& n : names)
        n = f.empty() ? n : f + "/" + n;
    return names;
}

SceneObject* Resources::LoadTemplate(std::string_view path, LoadContext* from) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        if (SceneObject* t = it->second.Get()) return t;
        templates_.erase(it);
    }
    if (failed_.contains(path)) return nullptr;
    if (!Exists(path, ".json")) return nullptr;
    std::string key(path);
    if (loading_.contains(key)) {
        Log::Error("Template \"{}\" refers to itself", key);
        return nullptr;
    }
    loading_.insert(key);
    std::string error;
    SceneObject* root;
    {
        Engine::BuildScope building(engine_);
        root = DataFile::LoadTemplate(engine_, root_ / (key + ".json"), error, from);
        if (root) root->template_ = true;
    }
    loading_.erase(key);
    if (!root) {
        // The file may be fine on its own: the outermost file reports the load's limit once.
        if (from && from->LimitReached()) return nullptr;
        Log::Error(error);
        failed_.insert(key);  // one report per bad file, not one per lookup
        return nullptr;
    }
    templates_[key] = ObjectRef(root);
    return root;
}

std::vector<SceneObject*> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<SceneObject*> out;
    for (auto& path : List(folder, ".json"))
        if (SceneObject* t = LoadTemplate(path)) out.push_back(t);
    return out;
}

Resource* Resources::LoadResource(std::string_view path, std::string_view extension) {
    std::string key = std::string(path) + std::string(extension);
    if (auto it = resources_.find(key); it != resources_.end()) return it->second.get();
    if (failed_.contains(key) || !Exists(path, extension)) return nullptr;
    auto loader = Loaders().find(extension);
    if (loader == Loaders().end()) {
        // Not added to failed_, so the same file can load once a loader has been registered.
        Log::Error("No loader for \"{}\" files", extension);
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Resource> r = loader->second.load(root_ / key, error);
    // Taken before Keep moves the owner into the map. The object itself does not move, so the
    // pointer stays good, and it is null after a failure.
    Resource* raw = r.get();
    Keep(path, std::move(key), std::move(r), error);
    return raw;
}

}  // namespace platform
