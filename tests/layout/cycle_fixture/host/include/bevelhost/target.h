/*
 * Supplies an empty type to map.h and includes nothing back itself.
 */
#pragma once
struct Target {};
