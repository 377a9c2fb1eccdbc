#include "tree_view/views/overseer_assign_button.h"
