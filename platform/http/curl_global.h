#pragma once

namespace platform {

// curl_global_init, once per process, whichever thread gets here first. It is never undone:
// clients may be made and dropped at any time until exit.
void EnsureCurlGlobalInit();

}  // namespace platform
