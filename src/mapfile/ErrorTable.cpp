#include "mapfile/ErrorTable.h"
