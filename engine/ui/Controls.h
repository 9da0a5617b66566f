// Interactive widgets beyond the button, a header each: scroll views (ScrollRect.h), sliders
// (Slider.h), toggles (Toggle.h) and text inputs (InputField.h).
#pragma once
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"

namespace tz {

void RegisterControlTypes();

}  // namespace tz
