// Version: the product name and version the app reports, and who the app is
// to the engine. One place so the menu's title and --version never disagree.
#pragma once

namespace engine {
struct EngineConfig;
}

namespace app {
const char* productName();
const char* productVersion();
// Version and source revision, "0.9.0+1a2b3c4d5e6f": what a replay names its build by.
const char* buildId();
// The command's name: the first word of its messages and its store's folder.
const char* programName();
// Fills the product name, version, program name and store folder of `config`.
void identify(engine::EngineConfig& config);
}  // namespace app
