#include "scenes/main/room.h"
