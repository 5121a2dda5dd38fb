// Task pictures are small UI templates drawn from primitives. An image "shows" one by naming it as its
// sprite and holding one copy of it as a child that fills the image.
#pragma once

#include "platform/core/SceneObject.h"

namespace platform {
class Image;
}

namespace tasks {

// Nothing happens for an absent picture or one the image already shows.
void ShowPicture(platform::Image* image, const platform::ObjectRef& picture);

}  // namespace tasks
