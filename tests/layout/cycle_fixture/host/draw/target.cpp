// The target uses the map only in its source: still a cycle.
#include "bevelhost/target.h"

#include "bevelhost/map.h"
