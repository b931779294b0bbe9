#include "shell/strip.h"
