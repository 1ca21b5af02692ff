#include "state/Cp1252.h"
