#pragma once
#include "bevelhost/target.h"
