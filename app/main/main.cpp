#include "engine/World.h"
int main() { engine::World w; w.Step(1.0f / 60); return 0; }
