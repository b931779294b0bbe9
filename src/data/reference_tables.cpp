#include "data/reference_tables.h"
