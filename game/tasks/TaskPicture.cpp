/*
 * Puts a copy of a picture template under an image, after retiring the copy it held before. The
 * image's sprite name and the child called Picture together tell whether the wanted picture is
 * already there.
 */
#include "game/tasks/TaskPicture.h"

#include "platform/core/Objects.h"
#include "platform/ui/Image.h"

namespace tasks {

namespace {
constexpr const char* kCopyName = "Picture";
}

void ShowPicture(platform::Image* image, const platform::ObjectRef& picture) {
    if (!image || !picture) return;
    platform::SceneObject& holder = image->Object();
    if (image->sprite == picture->Name() && holder.FindChild(kCopyName)) return;
    // Iterates over a copied list, so changes to the holder's children cannot break the loop.
    for (platform::SceneObject* child : std::vector<platform::SceneObject*>(holder.Children()))
        if (child->Name() == kCopyName && !child->IsDestroyed()) {
            child->SetName("");  // gone at the end of the frame; the new copy takes the name now
            platform::Objects::Destroy(child);
        }
    image->sprite = picture->Name();
    if (platform::SceneObject* copy = platform::Objects::Instantiate(*picture, &holder)) {
        copy->SetName(kCopyName);
        copy->SetActive(true);
    }
}

}  // namespace tasks
