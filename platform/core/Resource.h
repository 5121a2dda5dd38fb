// Base of everything the resource cache holds besides templates: texts, sound clips, animation
// controllers, fonts. Each kind names its file extension and how to read one file.
#pragma once

#include <string>

namespace platform {

class Resource {
  public:
    virtual ~Resource() = default;
    const std::string& Name() const { return name_; }  // the file's name without extension
    const std::string& Path() const { return path_; }  // resource path without extension

  private:
    friend class Resources;
    std::string name_;
    std::string path_;
};

// Plain UTF-8 text, such as a text catalogue.
class TextResource : public Resource {
  public:
    static constexpr const char* kExtension = ".txt";
    std::string text;
};

}  // namespace platform
