#include "lookup/classify.h"
