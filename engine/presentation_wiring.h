#pragma once

namespace engine {

// Connects the input feed, the fingers, the interface's event system and the cameras, which are
// written independently of each other. Call once after a Runtime is made (the app and the test
// harness do); calling again is harmless.
void InstallPresentationWiring();

}  // namespace engine
