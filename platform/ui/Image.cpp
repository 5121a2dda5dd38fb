#include "platform/ui/Image.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void Image::Register() {
    EnumNames<FillMethod>::Set({{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
    EnumNames<Gradient>::Set(
        {{"None", Gradient::None}, {"Horizontal", Gradient::Horizontal}, {"Vertical", Gradient::Vertical}});
    auto type = TypeRegistry::Register<Image>("Image");
    GraphicFields(type)
        .Field("sprite", &Image::sprite)
        .Field("sliced", &Image::sliced)
        .Field("border", &Image::border)
        .Field("filled", &Image::filled)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("gradient", &Image::gradient)
        .Field("gradientColor", &Image::gradientColor);
}

}  // namespace platform
