/*
 * Gives the provider its out-of-line Init, whose body is empty.
 */
#include "tree_view/fx_config_provider.h"

namespace Plumvale2::Fx {

void FxConfigProvider::Init() {}

}  // namespace Plumvale2::Fx
