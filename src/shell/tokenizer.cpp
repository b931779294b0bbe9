#include "shell/tokenizer.h"
