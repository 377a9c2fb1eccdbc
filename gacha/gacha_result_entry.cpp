/*
 * Gives entries that grant nothing a hook that does nothing.
 */
#include "gacha/gacha_result_entry.h"

namespace GachaSystem {

void GachaResultEntry::ExecuteResult(const GachaResultGroup&) {}

}  // namespace GachaSystem
