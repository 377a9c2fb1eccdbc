#include "tree_view/views/overseer_allocated_image.h"
