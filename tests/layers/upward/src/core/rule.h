#pragma once
#include "services/sound.h"
