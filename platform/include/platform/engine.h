#pragma once
// The engine's frame loop lives in the back-end header; front ends and tests that still name this
// one get it from there. Game and services code may include neither (the layering test).
#include "platform/backend/engine.h"
