// The target uses the map only in its source: still a cycle.
#include "bevelhost/map.h"
#include "bevelhost/target.h"
