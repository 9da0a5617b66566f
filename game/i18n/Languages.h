// The language tables under their earlier header name (AllLanguages.h).
#pragma once
#include "game/i18n/AllLanguages.h"
