// placeholder so the generator library links until it is written
#include "generator/generator.h"
