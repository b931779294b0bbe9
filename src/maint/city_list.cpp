#include "maint/city_list.h"
