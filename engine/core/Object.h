// Scene objects: GameObject with its Transform and Components, and the engine hooks (a header
// each: GameObject.h, Transform.h, Component.h).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
